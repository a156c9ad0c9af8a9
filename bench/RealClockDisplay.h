#pragma once
// A headless window system on the wall clock, as the desktop runs it. The
// test harness's virtual clock jumps to the next timer whenever a loop has
// nothing to do, so a dialog's 100 ms repaint timers would fire back to back
// and a benchmark would time thousands of redraws no user ever sees.
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"
#include "support/RealClockDriver.h"

#include <memory>
#include <vector>

class RealClockDisplay {
public:
    explicit RealClockDisplay(os::SIZE screen = {1600, 900})
    {
        os::WindowSystem::Install(std::make_unique<tavrotest::RealClockDriver>(screen));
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
};
