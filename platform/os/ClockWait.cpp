#include "platform/os/ClockWait.h"

#include "platform/os/WindowSystem.h"

#include <chrono>
#include <thread>

namespace os {

namespace {

// How often a wait on the virtual clock looks at it again.
constexpr std::chrono::milliseconds kVirtualPoll{1};

}

void WaitOnClock(std::uint64_t ms)
{
    WindowSystem* system = WindowSystem::Existing();
    if (!system || !system->Driver().HasVirtualClock()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const std::uint64_t until = system->Now() + ms;
    while (system->Now() < until)
        std::this_thread::sleep_for(kVirtualPoll);
}

}
