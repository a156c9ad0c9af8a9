#include "platform/os/ShellLauncher.h"

#include "platform/os/CodePage.h"

namespace os {

bool ShellOpen(const std::wstring& target)
{
    if (target.empty() || target.find(L'\0') != std::wstring::npos)
        return false;
    std::string argument = ToUtf8(target);
    if (argument[0] == '-')
        argument = "./" + argument;
    return OpenWithDesktop({argument});
}

RecordingLauncher::RecordingLauncher()
{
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
