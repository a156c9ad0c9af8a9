/*
 * Runs database work through the installed host, or directly on the calling thread when there is
 * none.
 */
#include "dynamic/DatabaseWait.h"

#include <atomic>

#include "storelink/CDataSQL.h"

namespace dbwait {

namespace {

// A function-local static is built on first use, so a host can be installed even during static
// initialisation.
std::atomic<DatabaseWaitHost*>& Installed()
{
    static std::atomic<DatabaseWaitHost*> host{nullptr};
    return host;
}

}

void InstallHost(DatabaseWaitHost* host)
{
    Installed() = host;
}

DatabaseWaitHost* InstalledHost()
{
    return Installed();
}

bool Run(const DatabaseJob& job, const wchar_t* text)
{
    if (DatabaseWaitHost* host = Installed())
        return host->RunWaiting(text, job);
    const std::atomic<bool> never{false};
    job(never);
    return true;
}

// The flag belongs to the wait and may not outlive it, so it is detached inside the job, before
// Run returns. The result stays 0 if the host never runs the job.
int RunOn(CDataSQL& database, const std::function<int()>& call)
{
    int result = 0;
    Run([&](const std::atomic<bool>& cancel) {
        database.SetCancelFlag(&cancel);
        result = call();
        // The flag goes with the wait; the object stays with its owner.
        database.SetCancelFlag(nullptr);
    });
    return result;
}

}
