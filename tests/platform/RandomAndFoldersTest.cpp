/*
 * Checks the random hex texts and the order in which environment variables decide the data and
 * program folders.
 */
#include "platform/os/AppFolders.h"
#include "platform/os/Random.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(Random, HexTextsHaveTheAskedLengthAndDiffer)
{
    std::string a = os::RandomHex(16);
    // Two hex digits for each of the 16 bytes asked for.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, os::RandomHex(16));
}

TEST(AppFolders, DataFolderFollowsTheOverridesInOrder)
{
    tavrotest::ScopedEnv home("HOME", "/home/someone");
    {
        tavrotest::ScopedEnv data("TAVRO_DATA_DIR", "/tmp/override");
        tavrotest::ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(os::UserDataFolder(), "/tmp/override");
    }
    // An empty override counts as unset, so the next choice, XDG_DATA_HOME, decides.
    tavrotest::ScopedEnv data("TAVRO_DATA_DIR", "");
    {
        tavrotest::ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(os::UserDataFolder(), "/xdg/TavroSoft");
    }
    // A relative XDG_DATA_HOME is passed over, which leaves the folder under HOME.
    tavrotest::ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(os::UserDataFolder(), "/home/someone/.local/share/TavroSoft");
}

TEST(AppFolders, ProgramFolderOverride)
{
    tavrotest::ScopedEnv program("TAVRO_PROGRAM_DIR", "/opt/tavro");
    EXPECT_EQ(os::ProgramFolder(), "/opt/tavro");
}
