/*
 * Passes a target to the desktop's opener as one UTF-8 argument; a recorder swaps in its own
 * launcher and restores the previous one when destroyed.
 */
#include "platform/os/ShellLauncher.h"

#include "platform/os/CodePage.h"

namespace os {

bool ShellOpen(const std::wstring& target, std::wstring* reason)
{
    if (target.empty() || target.find(L'\0') != std::wstring::npos) {
        if (reason)
            *reason = L"地址为空或无效";
        return false;
    }
    std::string argument = ToUtf8(target);
    if (argument[0] == '-')
        argument = "./" + argument;
    return OpenWithDesktop({argument}, reason);
}

RecordingLauncher::RecordingLauncher()
{
    // The lambda holds this, which stays valid because the class cannot be copied or moved.
    previous_ = SetDesktopLauncher([this](const std::vector<std::string>& args) {
        opened_.push_back(args.empty() ? std::wstring() : FromUtf8(args.back()));
        return true;
    });
}

RecordingLauncher::~RecordingLauncher()
{
    SetDesktopLauncher(std::move(previous_));
}

}
