#include "platform/os/ShellLauncher.h"

#include "platform/os/CodePage.h"
#include "platform/os/ProcessSpawn.h"

#include <mutex>
#include <thread>

namespace os {
namespace {

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

ShellOpenHandler& Handler()
{
    static ShellOpenHandler handler;
    return handler;
}

// One argument, never a shell string; a target that looks like an option is
// made a plain relative path.
bool DesktopOpen(const std::wstring& target)
{
    std::string argument = ToUtf8(target);
    if (argument[0] == '-')
        argument = "./" + argument;
    SpawnOptions options;
    options.silenceStderr = true;
    auto process = SpawnProcess({"xdg-open", argument}, options);
    if (!process)
        return false;
    std::thread([pid = process->pid] { WaitForProcess(pid); }).detach();
    return true;
}

}

bool ShellOpen(const std::wstring& target)
{
    if (target.empty() || target.find(L'\0') != std::wstring::npos)
        return false;
    ShellOpenHandler handler;
    {
        std::lock_guard<std::mutex> guard(HandlerLock());
        handler = Handler();
    }
    return handler ? handler(target) : DesktopOpen(target);
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    std::swap(Handler(), handler);
    return handler;
}

RecordingLauncher::RecordingLauncher()
{
    previous_ = SetShellOpenHandler([this](const std::wstring& target) {
        opened_.push_back(target);
        return true;
    });
}

RecordingLauncher::~RecordingLauncher()
{
    SetShellOpenHandler(std::move(previous_));
}

}
