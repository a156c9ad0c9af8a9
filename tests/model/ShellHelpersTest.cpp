/*
 * OpenHelpPage is run against a recording launcher: 21 opens the page numbered by the second
 * argument, 20 nothing.
 */
#include "model/helpers/ShellHelpers.h"
#include "platform/os/ShellLauncher.h"

#include <gtest/gtest.h>

TEST(ShellHelpers, HelpPagesOpenOnlyForTheHelpButton)
{
    os::RecordingLauncher launcher;
    OpenHelpPage(21, 103);
    OpenHelpPage(20, 1);
    EXPECT_EQ(launcher.Opened(), (std::vector<std::wstring>{L"https://help.tavrosoft.example/help/103"}));
}
