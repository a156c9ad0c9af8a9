#include "platform/os/ClockWait.h"

#include "platform/os/WindowSystem.h"

#include <chrono>
#include <thread>

namespace os {

namespace {

// How often a wait on the virtual clock looks at it again: only the test's
// loop moves that clock, and nothing tells the waiter when it does.
constexpr std::chrono::milliseconds kVirtualPoll{1};

bool OnRealClock(WindowSystem* system)
{
    return !system || !system->Driver().HasVirtualClock();
}

}

void WaitOnClock(std::uint64_t ms)
{
    WindowSystem* system = WindowSystem::Existing();
    if (OnRealClock(system)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const std::uint64_t until = system->Now() + ms;
    while (system->Now() < until)
        std::this_thread::sleep_for(kVirtualPoll);
}

bool WaitOnClock(std::uint64_t ms, const ClockCancel& cancel)
{
    WindowSystem* system = WindowSystem::Existing();
    if (OnRealClock(system)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock<std::mutex> guard(cancel.lock_);
        return !cancel.woken_.wait_until(guard, until, [&] { return cancel.set_.load(); });
    }
    const std::uint64_t until = system->Now() + ms;
    while (system->Now() < until) {
        if (cancel.IsSet())
            return false;
        std::this_thread::sleep_for(kVirtualPoll);
    }
    return true;
}

}
