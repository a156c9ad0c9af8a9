/*
 * Puts CConfigStore's Save and Load through a real CONFIG file in the test data folder. The file
 * is absent when each test starts, so a case sees just the bytes it put there. Round trips save
 * from one instance and load into another, so nothing can pass by staying in memory. Values that a
 * plain save would not produce are written as a raw record or made by cutting the saved bytes.
 * Where loading or saving must leave the file alone, its bytes are compared before and after, and
 * ScriptedPrompts collects what the user was told.
 */
#include "store/CConfigStore.h"

#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "support/FailNthFileOp.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace config_store_test {

// WriteConfigFile finds the file through StoreServices while the checks use configFile_, so both
// paths have to name the same CONFIG.
class ConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        configFile_ = tavrotest::TestDataFolder() / "CONFIG";
        // A file that is already absent is no error to remove, so the first run and tests that
        // write nothing pass through here too.
        std::filesystem::remove(configFile_);
    }
    void TearDown() override { std::filesystem::remove(configFile_); }

    // A settings file of one record holding what the caller sets.
    template <class Fill>
    void WriteConfigFile(Fill fill)
    {
        CRecordFile file(StoreServices().GetDataPath(L"CONFIG"), false);
        CRecord record(file);
        fill(record);
        // The record has to be committed before the file is saved, or its fields would not be part
        // of what Save writes.
        record.Commit();
        ASSERT_TRUE(file.Save());
    }

    std::filesystem::path configFile_;
};

// An entry whose fields follow from i, so a lost, swapped or reordered entry shows in a
// comparison. Recent(4) is title4, name4, /p/4, name.snx, 1 (4 % 3) and 1700000004.
RecentProjectEntry Recent(int i)
{
    return {L"title" + std::to_wstring(i), L"name" + std::to_wstring(i), L"/p/" + std::to_wstring(i),
            L"name.snx", i % 3, 1700000000LL + i};
}

TEST_F(ConfigStoreTest, MissingFileKeepsDefaultsAndWritesNothing)
{
    CConfigStore store;
    store.Load();
    EXPECT_EQ(store, CConfigStore());
    // Two default objects are equal whatever the defaults are, so the values themselves are pinned
    // here as well.
    EXPECT_EQ(store.previewPort, 8077);
    EXPECT_EQ(store.undoDepth, 150);
    EXPECT_EQ(store.minWidthDisplay, L"inline-block");
    EXPECT_FALSE(std::filesystem::exists(configFile_));
}

TEST_F(ConfigStoreTest, EverySettingRoundTrips)
{
    // The values are chosen away from the defaults, such as port 5001 against 8077 and depth 40
    // against 150, so a setting that Save or Load skips makes the final comparison fail.
    CConfigStore saved;
    saved.startPreviewService = 0;
    saved.previewPort = 5001;
    saved.undoDepth = 40;
    saved.cssVendorPrefixes = 1;
    saved.compactHtml = 1;
    saved.iisExpress = {1, L"/opt/iis", 1, 1, 0};
    saved.minWidthDisplay = L"inline";
    saved.animationFrameRate = 25;
    saved.fontCacheSize = 1200;
    saved.uiFontName = L"微软雅黑";
    saved.reservedA1 = 7;
    saved.colors.boxColor = {1, 2, 3, 4};
    saved.colors.guideColor = {9, 8, 7, 6};
    saved.colors.moveFillColor = {200, 201, 202, 203};
    saved.colors.guideStyle = LineStyle::Dotted;
    saved.recentProjects = {Recent(1), Recent(2)};
    ASSERT_TRUE(saved.Save());

    CConfigStore loaded;
    loaded.Load();
    EXPECT_EQ(loaded, saved);
}

TEST_F(ConfigStoreTest, ColourBytesAreStoredRaw)
{
    CConfigStore saved;
    // 200 is 0xC8, the last of the six bytes searched for. The literal below is split after \x03
    // because a hex escape takes in every hex digit that follows it, and the 7 would be swallowed.
    saved.colors.marginColor.a = 200;
    ASSERT_TRUE(saved.Save());
    std::string bytes = tavrotest::ReadFileBytes(configFile_);
    // name length 3, type '7', "mca", the byte itself
    EXPECT_NE(bytes.find(std::string("\x03" "7mca\xC8", 6)), std::string::npos);
}

TEST_F(ConfigStoreTest, RecentListIsCappedAtTwenty)
{
    CConfigStore saved;
    for (int i = 0; i < 25; ++i)
        saved.recentProjects.push_back(Recent(i));
    ASSERT_TRUE(saved.Save());
    CConfigStore loaded;
    loaded.Load();
    ASSERT_EQ(loaded.recentProjects.size(), 20u);
    // The front of the list is what survives: of entries 0 to 24, 0 to 19 remain and the last five
    // are dropped. The test does not tell whether saving or loading makes the cut.
    EXPECT_EQ(loaded.recentProjects.back(), Recent(19));

    // A count from another tool is bounded too, whatever it claims.
    WriteConfigFile([](CRecord& record) {
        // The key c holds the entry count and n0n the name of entry 0. With the largest int as
        // count, loading must stop at 20; entries 1 to 19 have no keys and come out as default
        // entries.
        record.SetInt(L"c", 0x7FFFFFFF);
        record.SetString(L"n0n", L"first");
    });
    CConfigStore huge;
    huge.Load();
    ASSERT_EQ(huge.recentProjects.size(), 20u);
    EXPECT_EQ(huge.recentProjects[0].name, L"first");
    EXPECT_EQ(huge.recentProjects[0].lastOpened, 0);
    EXPECT_EQ(huge.recentProjects[1], RecentProjectEntry());
}

TEST_F(ConfigStoreTest, MissingKeysKeepDefaults)
{
    WriteConfigFile([](CRecord& record) { record.SetInt(L"a5", 1); });
    CConfigStore loaded;
    loaded.Load();
    CConfigStore expected;
    expected.cssVendorPrefixes = 1;
    EXPECT_EQ(loaded, expected);
    EXPECT_TRUE(loaded.recentProjects.empty());
}

TEST_F(ConfigStoreTest, DamagedValuesAreClampedOnLoad)
{
    struct Case {
        int depth, port, frameRate;
        int wantDepth, wantPort, wantFrameRate;
    };
    // A depth below 10 is raised to 10 and a frame rate below 1 to 1, but a port outside 1 to
    // 65535 falls back to the default 8077, not to the nearest bound. Thus 9, 65536, 1 loads as
    // 10, 8077, 1, while 65535 is kept.
    for (Case c : {Case{0, 0, 0, 10, 8077, 1}, Case{-5, -1, -30, 10, 8077, 1}, Case{9, 65536, 1, 10, 8077, 1},
                   Case{10, 65535, 2, 10, 65535, 2}, Case{150, 1, 70, 150, 1, 70}}) {
        WriteConfigFile([&](CRecord& record) {
            record.SetInt(L"a4", c.depth).SetInt(L"a2", c.port).SetInt(L"d4", c.frameRate);
        });
        CConfigStore loaded;
        loaded.Load();
        EXPECT_EQ(loaded.undoDepth, c.wantDepth) << c.depth;
        EXPECT_EQ(loaded.previewPort, c.wantPort) << c.port;
        EXPECT_EQ(loaded.animationFrameRate, c.wantFrameRate) << c.frameRate;
    }
}

TEST_F(ConfigStoreTest, LoadingADamagedFileNeverRewritesIt)
{
    CConfigStore saved;
    saved.previewPort = 6000;
    saved.recentProjects = {Recent(1)};
    ASSERT_TRUE(saved.Save());
    std::string bytes = tavrotest::ReadFileBytes(configFile_);
    // Cutting the tail leaves a file that begins properly and ends too early. Load must report it
    // once, keep the default colours and leave the shortened bytes as they are.
    bytes.resize(bytes.size() - 40);
    tavrotest::WriteFileBytes(configFile_, bytes);

    tavrotest::ScriptedPrompts prompts;
    CConfigStore loaded;
    loaded.Load();
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(loaded.colors, CConfigColors());
    EXPECT_EQ(tavrotest::ReadFileBytes(configFile_), bytes);
}

TEST_F(ConfigStoreTest, RestoringDefaultsKeepsTheRecentList)
{
    CConfigStore store;
    store.undoDepth = 20;
    store.colors.marginShown = 0;
    store.recentProjects = {Recent(3)};
    // SetDefaults is not the same as assigning a new CConfigStore: depth and colours go back, the
    // recent entries stay.
    store.SetDefaults();
    EXPECT_EQ(store.undoDepth, 150);
    EXPECT_EQ(store.colors, CConfigColors());
    ASSERT_EQ(store.recentProjects.size(), 1u);
}

TEST_F(ConfigStoreTest, AFileThatCouldNotBeReadIsNeverReplaced)
{
    CConfigStore saved;
    saved.previewPort = 5001;
    saved.recentProjects = {Recent(1)};
    ASSERT_TRUE(saved.Save());
    const std::string before = tavrotest::ReadFileBytes(configFile_);

    // Declared outside the block because the same object must later refuse to save: the failed
    // read is remembered in it.
    CConfigStore loaded;
    {
        // The fault is confined to the load, so the refusal below comes from the earlier failure
        // and not from a new one.
        recordtest::FailNthFileOp fault(os::FileOp::Read, 1);
        loaded.Load();
    }
    EXPECT_EQ(loaded.previewPort, CConfigStore::kDefaultPreviewPort);
    // Opening a project puts it on the recent list and saves the settings.
    loaded.recentProjects.insert(loaded.recentProjects.begin(), Recent(2));
    // Created after the load, so the one prompt counted belongs to Save.
    tavrotest::ScriptedPrompts prompts;
    EXPECT_FALSE(loaded.Save());
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], L"无法读取文件：" + os::FromUtf8(configFile_.string()) + L"（Input/output error）")
        << "the file is there: it could not be read";
    EXPECT_EQ(prompts.Asked()[0].type, unsigned(os::kPromptOk | os::kPromptIconError));
    EXPECT_EQ(tavrotest::ReadFileBytes(configFile_), before);
}

TEST_F(ConfigStoreTest, AuthorNameAndPluginSiteAreStoredOnlyOnceSet)
{
    CConfigStore store;
    ASSERT_TRUE(store.Save());
    const std::string withoutAuthor = tavrotest::ReadFileBytes(configFile_);
    store.authorName = L"作者";
    store.pluginSite = L"https://plugins.example.test";
    ASSERT_TRUE(store.Save());
    CConfigStore loaded;
    loaded.Load();
    EXPECT_EQ(loaded.authorName, L"作者");
    EXPECT_EQ(loaded.pluginSite, L"https://plugins.example.test");
    store.authorName.clear();
    store.pluginSite.clear();
    ASSERT_TRUE(store.Save());
    // Equal bytes show that emptied values leave no key behind, not even one with an empty string.
    EXPECT_EQ(tavrotest::ReadFileBytes(configFile_), withoutAuthor);
}

}
