#pragma once

#include <functional>

namespace os {

// Work the first frames need not wait for: it runs on the UI thread once the
// loop has nothing waiting and has shown what it painted, one task per idle
// turn, in the order they came.
void RunWhenIdle(std::function<void()> task);

}
