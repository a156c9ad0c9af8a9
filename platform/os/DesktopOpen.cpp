#include "platform/os/DesktopOpen.h"

#include "platform/os/ProcessSpawn.h"

#include <mutex>
#include <thread>

namespace os {
namespace {

std::mutex& LauncherLock()
{
    static std::mutex lock;
    return lock;
}

DesktopLauncher& Launcher()
{
    static DesktopLauncher launcher;
    return launcher;
}

bool SpawnOpener(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"xdg-open"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::optional<SpawnedProcess> opener = SpawnProcess(argv);
    if (!opener)
        return false;
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid = opener->pid] { WaitForProcess(pid); }).detach();
    return true;
}

}

bool OpenWithDesktop(const std::vector<std::string>& args)
{
    DesktopLauncher launcher;
    {
        std::lock_guard<std::mutex> guard(LauncherLock());
        launcher = Launcher();
    }
    return launcher ? launcher(args) : SpawnOpener(args);
}

DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher)
{
    std::lock_guard<std::mutex> guard(LauncherLock());
    std::swap(Launcher(), launcher);
    return launcher;
}

}
