#pragma once
// What the program gives the work that waits on a database server for the
// user: a way to run it that keeps the window answering. The shell
// implements it and installs it (dbwait::InstallHost) while it lives.
#include <atomic>
#include <functional>
#include <string>

// The work; it watches cancel, which the user raises by giving it up.
using DatabaseJob = std::function<void(const std::atomic<bool>& cancel)>;

class DatabaseWaitHost {
public:
    virtual ~DatabaseWaitHost() = default;

    // Runs the job and returns once it has; on the window's thread the job
    // runs on a worker behind a waiting box showing text, with 取消. False
    // when the user gave the job up.
    virtual bool RunWaiting(const std::wstring& text, const DatabaseJob& job) = 0;
};
