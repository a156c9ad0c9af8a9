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

// The opener's exit codes that name a cause of their own.
constexpr int kNoToolExit = 3;
constexpr int kActionFailedExit = 4;

std::wstring ExitReason(int code)
{
    switch (code) {
    case kNoToolExit: return L"xdg-open 没有找到可用的浏览器";
    case kActionFailedExit: return L"浏览器没能启动";
    default: return L"xdg-open 没能打开地址（退出码 " + std::to_wstring(code) + L"）";
    }
}

void Tell(std::wstring* reason, std::wstring text)
{
    if (reason)
        *reason = std::move(text);
}

bool SpawnOpener(const std::vector<std::string>& args, std::wstring* reason)
{
    std::vector<std::string> argv{"xdg-open"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::optional<SpawnedProcess> opener = SpawnProcess(argv);
    if (!opener) {
        Tell(reason, L"找不到桌面的打开程序 xdg-open（软件包 xdg-utils）");
        return false;
    }
    // Reap the opener when it ends so it leaves no zombie behind; its exit
    // code tells whether it found a program for the target.
    auto exitCode = std::make_shared<std::promise<int>>();
    std::future<int> ended = exitCode->get_future();
    std::thread([pid = opener->pid, exitCode] { exitCode->set_value(WaitForProcess(pid)); }).detach();
    if (ended.wait_for(kQuickFailureWindow) != std::future_status::ready)
        return true;
    const int code = ended.get();
    if (code != 0)
        Tell(reason, ExitReason(code));
    return code == 0;
}

}

bool OpenWithDesktop(const std::vector<std::string>& args, std::wstring* reason)
{
    DesktopLauncher launcher;
    {
        std::lock_guard<std::mutex> guard(LauncherLock());
        launcher = Launcher();
    }
    if (reason)
        reason->clear();
    return launcher ? launcher(args) : SpawnOpener(args, reason);
}

DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher)
{
    std::lock_guard<std::mutex> guard(LauncherLock());
    std::swap(Launcher(), launcher);
    return launcher;
}

}
