#pragma once
// The in-memory display on the real clock: time moves by itself and a loop
// with nothing to do sleeps until a worker wakes it or its next timer is
// due, as on a desktop. For the tests and benchmarks that must show a loop
// ends without the test moving the clock.
#include "platform/os/HeadlessDriver.h"

#include <chrono>
#include <cstdint>

namespace tavrotest {

class RealClockDriver : public os::HeadlessDriver {
public:
    explicit RealClockDriver(os::SIZE screen = {1600, 900}) : HeadlessDriver(screen) {}

    std::uint64_t NowMs() const override
    {
        return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
    }
    bool HasVirtualClock() const override { return false; }
    void AdvanceTo(std::uint64_t) override {}
};

}
