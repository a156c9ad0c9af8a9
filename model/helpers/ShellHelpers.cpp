#include "model/helpers/ShellHelpers.h"

#include "platform/os/CodePage.h"
#include "platform/os/DesktopOpen.h"

#include <string>

void OpenHelpPage(int command, int page)
{
    if (command != 21)
        return;
    std::wstring address = std::wstring(kHelpBaseAddress) + L"/help/" + std::to_wstring(page);
    os::OpenWithDesktop({os::ToUtf8(address)});
}
