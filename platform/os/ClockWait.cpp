#include "platform/os/ClockWait.h"

#include "platform/os/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace os {

namespace {

// How often a wait on the virtual clock looks at it again.
constexpr std::chrono::milliseconds kVirtualPoll{1};
// How long a cancellable wait on the real clock sleeps at most before it
// looks at its cancel flag.
constexpr std::chrono::milliseconds kCancelSlice{10};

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


bool WaitOnClock(std::uint64_t ms, const std::atomic<bool>& cancel)
{
    WindowSystem* system = WindowSystem::Existing();
    if (!system || !system->Driver().HasVirtualClock()) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
            if (cancel)
                return false;
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, kCancelSlice));
        }
        return true;
    }
    const std::uint64_t until = system->Now() + ms;
    while (system->Now() < until) {
        if (cancel)
            return false;
        std::this_thread::sleep_for(kVirtualPoll);
    }
    return true;
}

}
