#include "platform/os/DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

extern char** environ;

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
    std::vector<std::string> owned{"xdg-open"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : owned)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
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
