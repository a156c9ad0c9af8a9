#pragma once
// Runs the data-source features' waits on a database server so the window
// keeps answering: on the window's thread the job runs on a worker, and a
// job that has not ended within a moment is shown in the waiting box with
// 取消 (CUIWaitBox), so a quick one does not flash a box. It installs
// itself (dbwait::InstallHost) while it lives.
#include <chrono>

#include "dynamic/DatabaseWaitHost.h"

class CDatabaseWaitLink : public DatabaseWaitHost {
public:
    // How long a job runs before the box shows, and how often the box's
    // 取消 is passed on to the job.
    static constexpr std::chrono::milliseconds kQuietWait{150};
    static constexpr std::chrono::milliseconds kCancelCheck{20};

    CDatabaseWaitLink();
    ~CDatabaseWaitLink() override;

    bool RunWaiting(const std::wstring& text, const DatabaseJob& job) override;
};
