#pragma once
// Waiting on the window system's clock from any thread: real time on a
// desktop, the virtual clock in tests, where the wait ends once the UI
// thread's loop has moved the clock past it.
#include <cstdint>

namespace os {

void WaitOnClock(std::uint64_t ms);

}
