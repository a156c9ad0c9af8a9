#include "model/helpers/ShellHelpers.h"
#include "platform/os/DesktopOpen.h"

#include <gtest/gtest.h>

TEST(ShellHelpers, HelpPagesOpenOnlyForTheHelpButton)
{
    std::vector<std::vector<std::string>> opened;
    auto previous = os::SetDesktopLauncher([&](const std::vector<std::string>& args) {
        opened.push_back(args);
        return true;
    });
    OpenHelpPage(21, 103);
    OpenHelpPage(20, 1);
    os::SetDesktopLauncher(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::vector<std::string>{"https://help.tavrosoft.example/help/103"}));
}
