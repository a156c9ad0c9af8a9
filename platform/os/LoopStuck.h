#pragma once
// Thrown by the test harness when a message loop waits with nothing left
// to do. It ends the test, not a user's action: the action guards let it
// pass.
#include <stdexcept>

namespace os {

class LoopStuck : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
