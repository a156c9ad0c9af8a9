#pragma once
// A window system on the real clock for the life of the object, with one
// window whose timer bounds how long a loop may wait: a loop that sleeps
// past the end it waits for still wakes at the bound, so the test fails
// instead of hanging.
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"
#include "support/RealClockDriver.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tavrotest {

class RealClockWindowSystem {
public:
    static constexpr os::UINT_PTR kBoundTimer = 1;

    explicit RealClockWindowSystem(os::SIZE screen = {1600, 900})
    {
        os::WindowSystem::Install(std::make_unique<RealClockDriver>(screen));
        if (!os::IsClassRegistered(L"RealClockBound")) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = os::DefWindowProc;
            cls.lpszClassName = L"RealClockBound";
            os::RegisterClass(cls);
        }
        bound_ = os::CreateWindowEx(0, L"RealClockBound", L"", os::WS_POPUP, 0, 0, 1, 1, nullptr, 0);
    }
    ~RealClockWindowSystem()
    {
        os::WindowSystem& system = os::WindowSystem::Instance();
        for (os::HWND top : std::vector<os::HWND>(system.TopLevels()))
            os::DestroyWindow(top);
        os::WindowSystem::Install(nullptr);
    }
    RealClockWindowSystem(const RealClockWindowSystem&) = delete;
    RealClockWindowSystem& operator=(const RealClockWindowSystem&) = delete;

    // Runs the message loop while keepRunning holds, at most for bound;
    // true when it ended before the bound. The time taken goes to elapsed.
    bool RunLoopWhile(const std::function<bool()>& keepRunning, std::chrono::milliseconds bound,
                      std::chrono::steady_clock::duration* elapsed = nullptr)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + bound;
        os::WindowSystem& system = os::WindowSystem::Instance();
        system.SetTimer(bound_, kBoundTimer, os::UINT(bound.count()));
        bool timedOut = false;
        system.RunLoopWhile([&] {
            timedOut = std::chrono::steady_clock::now() >= deadline;
            return !timedOut && keepRunning();
        });
        system.KillTimer(bound_, kBoundTimer);
        if (elapsed)
            *elapsed = std::chrono::steady_clock::now() - start;
        return !timedOut;
    }

private:
    os::HWND bound_ = nullptr;
};

}
