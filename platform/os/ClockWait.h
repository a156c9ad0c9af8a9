#pragma once
// Waiting on the window system's clock from any thread: real time on a
// desktop, the virtual clock in tests, where the wait ends once the UI
// thread's loop has moved the clock past it.
#include "platform/os/ClockCancel.h"

#include <cstdint>

namespace os {

void WaitOnClock(std::uint64_t ms);
// The same wait, ended early once cancel is set (a worker told to stop).
// True when the whole time has passed.
bool WaitOnClock(std::uint64_t ms, const ClockCancel& cancel);

}
