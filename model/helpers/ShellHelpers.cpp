/*
 * Opens a numbered help page for one command and ignores other commands.
 */
#include "model/helpers/ShellHelpers.h"

#include "platform/os/ShellLauncher.h"

#include <string>

void OpenHelpPage(int command, int page)
{
    if (command != 21)
        return;
    std::wstring address = std::wstring(kHelpBaseAddress) + L"/help/" + std::to_wstring(page);
    os::ShellOpen(address);
}
