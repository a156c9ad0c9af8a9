#pragma once
// Runs the client library's non-blocking calls on one connection to their
// end under one deadline for all of them: each wait on the connection's
// socket is cut at the deadline, and given up within a moment once the
// cancel flag is set. The library's own time-outs bound one wait only, so
// a server that answers a byte at a time could otherwise hold a caller for
// minutes.
#include <atomic>
#include <chrono>
#include <functional>

#include "storelink/MariaDbLibrary.h"

class MariaDbDeadline {
public:
    using Clock = std::chrono::steady_clock;
    enum class End { kDone, kTimedOut, kCancelled };
    // How often a wait looks at the cancel flag.
    static constexpr std::chrono::milliseconds kCancelCheck{50};
    // No limit but the library's own time-out for each wait.
    static constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

    MariaDbDeadline(MYSQL* connection, Clock::time_point deadline, const std::atomic<bool>* cancel);

    // start() begins the call and resume(ready) goes on with it; both give
    // the library's wait status, 0 once the call is done.
    End Run(const std::function<int()>& start, const std::function<int(int)>& resume) const;
    // As Run, but at the deadline or the cancel it calls cut, which makes
    // the connection's reads and writes fail, and lets the call run on to
    // its end: a call left half-way would keep what it had allocated.
    End RunToEnd(const std::function<int()>& start, const std::function<int(int)>& resume,
                 const std::function<void()>& cut) const;

private:
    // Waits for what the status asks; on kDone, ready holds what happened.
    End Wait(int status, int& ready) const;
    bool Cancelled() const { return cancel_ && cancel_->load(); }

    MYSQL* connection_;
    Clock::time_point deadline_;
    const std::atomic<bool>* cancel_;
};
