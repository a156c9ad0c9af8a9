/*
 * Runs a database job on a worker thread while the window's thread waits, first quietly and then
 * behind a waiting box that can cancel it.
 */
#include "shell/CDatabaseWaitLink.h"

#include <atomic>
#include <future>

#include "dynamic/DatabaseWait.h"
#include "platform/os/WindowSystem.h"
#include "uikit/base/CUIWaitBox.h"

CDatabaseWaitLink::CDatabaseWaitLink()
{
    dbwait::InstallHost(this);
}

CDatabaseWaitLink::~CDatabaseWaitLink()
{
    if (dbwait::InstalledHost() == this)
        dbwait::InstallHost(nullptr);
}

bool CDatabaseWaitLink::RunWaiting(const std::wstring& text, const DatabaseJob& job)
{
    std::atomic<bool> cancel{false};
    // Off the window's thread nothing paints or clicks: the job runs here.
    if (!os::WindowSystem::Instance().OnUiThread()) {
        job(cancel);
        return true;
    }
    // The job and the flag are captured by reference, so this function must not return before the
    // worker ends.
    std::future<void> running = std::async(std::launch::async, [&] { job(cancel); });
    if (running.wait_for(kQuietWait) != std::future_status::ready) {
        CUIWaitBox::Run(text, [&](const std::atomic<bool>& given) {
            while (running.wait_for(kCancelCheck) != std::future_status::ready)
                if (given)
                    cancel = true;
        });
    }
    // Rethrows here whatever the job threw on the worker.
    running.get();
    return !cancel;
}
