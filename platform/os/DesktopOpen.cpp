#include "platform/os/DesktopOpen.h"

#include "platform/os/ProcessSpawn.h"

#include <chrono>
#include <future>
#include <memory>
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

// An opener that finds no program gives up within a fraction of a second;
// one still running after this has started a program that stays in front.
constexpr std::chrono::milliseconds kQuickFailureWindow{1500};

bool SpawnOpener(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"xdg-open"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::optional<SpawnedProcess> opener = SpawnProcess(argv);
    if (!opener)
        return false;
    // Reap the opener when it ends so it leaves no zombie behind; its exit
    // code tells whether it found a program for the target.
    auto exitCode = std::make_shared<std::promise<int>>();
    std::future<int> ended = exitCode->get_future();
    std::thread([pid = opener->pid, exitCode] { exitCode->set_value(WaitForProcess(pid)); }).detach();
    if (ended.wait_for(kQuickFailureWindow) != std::future_status::ready)
        return true;
    return ended.get() == 0;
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
