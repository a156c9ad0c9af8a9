#pragma once
// Waiting on the window system's clock from any thread: real time on a
// desktop, the virtual clock in tests, where the wait ends once the UI
// thread's loop has moved the clock past it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace os {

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

void WaitOnClock(std::uint64_t ms);
// The same wait, ended early once cancel is set (a worker told to stop).
// True when the whole time has passed.
bool WaitOnClock(std::uint64_t ms, const ClockCancel& cancel);

}
