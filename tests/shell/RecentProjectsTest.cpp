/*
 * Checks how making a project current changes the application's list of recent projects, and what
 * of it reaches the saved settings. The tests fill the list by hand, open a project through the
 * fixture, and load a fresh CConfigStore to compare. The application object outlives each test, so
 * the list is emptied before and after.
 */
#include <gtest/gtest.h>

#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/TestDataFolder.h"

namespace recent_projects_test {

class RecentProjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavrotest::TestDataFolder();
        TheApp().GetConfig().recentProjects.clear();
    }
    void TearDown() override
    {
        TheApp().SetCurrentProject(nullptr);
        TheApp().GetConfig().recentProjects.clear();
        std::filesystem::remove(tavrotest::TestDataFolder() / "CONFIG");
    }

    static void Open(const std::wstring& folder, const std::wstring& file, int kind)
    {
        auto model = std::make_unique<CProjectModel>();
        model->folder = folder;
        model->projectFileName = file;
        model->name = L"n";
        model->kind = kind;
        TheApp().SetCurrentProject(std::move(model));
    }
};

TEST_F(RecentProjectsTest, OpeningAProjectPutsItFirstAndSavesTheSettings)
{
    auto& recent = TheApp().GetConfig().recentProjects;
    recent.push_back({L"old", L"old", L"/p/Old", L"old.snx", 0, 100});
    Open(L"/p/New", L"new.snx", 2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].folder, L"/p/New");
    EXPECT_EQ(recent[0].kind, 2);

    CConfigStore saved;
    saved.Load();
    EXPECT_EQ(saved.recentProjects, recent);
}

TEST_F(RecentProjectsTest, TheSameProjectIsRefreshedAndKeepsItsPath)
{
    auto& recent = TheApp().GetConfig().recentProjects;
    recent.push_back({L"t", L"n", L"/p/Site", L"Site.snx", 0, 100});
    recent.push_back({L"t2", L"n2", L"/p/Other", L"other.snx", 0, 50});
    // Folder and file differ from the first entry only in case, so they count as the same project:
    // the stored spelling /p/Site stays while kind goes from 0 to 1.
    Open(L"/p/site", L"site.SNX", 1);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].folder, L"/p/Site");
    EXPECT_EQ(recent[0].kind, 1);
    EXPECT_GT(recent[0].lastOpened, 100);

    TheApp().RemoveRecentProject(&recent[1]);
    ASSERT_EQ(recent.size(), 1u);
    // Reading the settings back shows that the removal was saved too.
    CConfigStore saved;
    saved.Load();
    EXPECT_EQ(saved.recentProjects.size(), 1u);
}

}
