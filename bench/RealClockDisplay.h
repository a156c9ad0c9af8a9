#pragma once
// A headless window system on the wall clock, as the desktop runs it. The
// test harness's virtual clock jumps to the next timer whenever a loop has
// nothing to do, so a dialog's 100 ms repaint timers would fire back to back
// and a benchmark would time thousands of redraws no user ever sees.
#include "platform/os/HeadlessDriver.h"
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"

#include <chrono>
#include <memory>
#include <vector>

class RealClockDisplay {
public:
    explicit RealClockDisplay(os::SIZE screen = {1600, 900})
    {
        os::WindowSystem::Install(std::make_unique<Driver>(screen));
    }
    ~RealClockDisplay()
    {
        os::WindowSystem& system = os::WindowSystem::Instance();
        for (os::HWND top : std::vector<os::HWND>(system.TopLevels()))
            os::DestroyWindow(top);
        os::WindowSystem::Install(nullptr);
    }
    RealClockDisplay(const RealClockDisplay&) = delete;
    RealClockDisplay& operator=(const RealClockDisplay&) = delete;

private:
    // The in-memory screen, timed by the steady clock.
    class Driver : public os::HeadlessDriver {
    public:
        explicit Driver(os::SIZE screen) : HeadlessDriver(screen) {}
        std::uint64_t NowMs() const override
        {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        }
        bool HasVirtualClock() const override { return false; }
        void AdvanceTo(std::uint64_t) override {}
    };
};
