#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace os {

class ClockCancel;
bool WaitOnClock(std::uint64_t ms, const ClockCancel& cancel);

// Ends a wait on the clock early, from any thread. A wait on the real clock
// sleeps until its deadline or until Set wakes it; it never polls.
class ClockCancel {
public:
    explicit ClockCancel(bool set = false) : set_(set) {}
    ClockCancel(const ClockCancel&) = delete;
    ClockCancel& operator=(const ClockCancel&) = delete;

    void Set();
    void Reset();
    bool IsSet() const { return set_.load(); }

private:
    friend bool WaitOnClock(std::uint64_t ms, const ClockCancel& cancel);

    std::atomic<bool> set_{false};
    mutable std::mutex lock_;
    mutable std::condition_variable woken_;
};

}
