#pragma once
// An X display that takes connections and never answers, as a hung X
// server does: a TCP socket on the loopback listening at display port 6000 +
// n, whose connections the kernel completes and nobody ever reads or
// answers. DISPLAY=Name() points a program at it.
#include "platform/os/UniqueFd.h"

#include <string>

namespace tavrotest {

class SilentXServer {
public:
    SilentXServer();

    // False when no display port on the loopback was free.
    bool Listening() const { return socket_.IsOpen(); }
    // "127.0.0.1:n".
    const std::string& Name() const { return name_; }

private:
    os::UniqueFd socket_;
    std::string name_;
};

}
