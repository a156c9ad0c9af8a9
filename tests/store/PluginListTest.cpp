/*
 * Sends the plug-in list through its file and back, then gives the reader lists with bad keys, bad
 * file names and a broken record length. The list is one map shared by the serializer that writes
 * it and the loader that fills it, so the fixture empties it around each test. Where a test saves
 * entries and reads them again, it has to clear the map in between, or the old entries would hide
 * a failed read.
 */
#include "store/PluginList.h"

#include <gtest/gtest.h>

#include "store/CProjectLoader.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "support/GoldenBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDataFolder.h"

namespace plugin_list_test {

class PluginListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test data folder is shared, so files left in plugins by another test would turn up
        // in the directory listing or be read as the list.
        plugins_ = tavrotest::TestDataFolder() / "plugins";
        std::filesystem::remove_all(plugins_);
        std::filesystem::create_directories(plugins_);
        ThePluginList().clear();
    }
    void TearDown() override { ThePluginList().clear(); }

    static PluginEntry Entry(const std::wstring& key)
    {
        // For the key a this gives the file a.tqel and the path plugins\a\a.tqel. The reader
        // builds paths in the same form, which the comparison after a round trip depends on.
        return {key + L".tqel", L"title " + key, key, L"plugins\\" + key + L"\\" + key + L".tqel",
                1.25f, L"desc", 2, L"author"};
    }

    // The one record of the list file, for checking its keys.
    static std::string KeyText(CRecord& record, const std::wstring& key)
    {
        std::wstring text;
        record.GetString(key, text);
        // Narrows character by character, which is enough for the plain ASCII keys used here.
        return std::string(text.begin(), text.end());
    }

    std::filesystem::path plugins_;
};

TEST_F(PluginListTest, WrittenUnderOneKeyAndReadUnderTheOtherIsOneFile)
{
    ThePluginList()[L"b"] = Entry(L"b");
    ThePluginList()[L"a"] = Entry(L"a");
    ASSERT_TRUE(CProjectSerializer().WritePluginList());

    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(plugins_))
        files.push_back(item.path().filename().string());
    // The list is saved as Config but opened below as CONFIG. A single directory entry shows that
    // both spellings reach the same file.
    EXPECT_EQ(files, std::vector<std::string>{"Config"});

    CRecordFile file(StoreServices().GetDataPath(L"\\plugins\\CONFIG"), true);
    CRecord record(file);
    // Entries are numbered in key order: b was added first, yet a gets number 0.
    EXPECT_EQ(KeyText(record, L"0g"), "a");
    EXPECT_EQ(KeyText(record, L"1g"), "b");

    PluginListMap written = ThePluginList();
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "plugin-list.cfg", tavrotest::ReadFileBytes(plugins_ / "Config")));
    ThePluginList().clear();
    CProjectLoader().ReadPluginList();
    EXPECT_EQ(ThePluginList(), written);
    // Reading onto a list that is already filled must leave the same entries.
    CProjectLoader().ReadPluginList();
    EXPECT_EQ(ThePluginList(), written);
}

TEST_F(PluginListTest, EmptyListWritesOnlyTheCount)
{
    ASSERT_TRUE(CProjectSerializer().WritePluginList());
    // header, record length, then "count" = 0
    EXPECT_EQ(tavrotest::ReadFileBytes(plugins_ / "Config").size(), 4u + 4u + 11u);
    CProjectLoader().ReadPluginList();
    EXPECT_TRUE(ThePluginList().empty());
}

TEST_F(PluginListTest, KeysAndFileNamesFromTheFileAreChecked)
{
    {
        CRecordFile file(StoreServices().GetDataPath(L"\\plugins\\Config"), false);
        CRecord record(file);
        record.SetInt(L"count", 6);
        // Entries 0 and 5 are good. Entries 1 to 3 fail on their key (a parent folder, a
        // backslash, an empty text) and entry 4 has a good key but a file name that climbs out of
        // its folder, so two of the six remain.
        const wchar_t* keys[] = {L"good", L"..", L"a\\b", L"", L"ok2", L"ok3"};
        const wchar_t* names[] = {L"g.tqel", L"x.tqel", L"x.tqel", L"x.tqel", L"..\\..\\x.tqel", L"o.tqel"};
        for (int i = 0; i < 6; ++i) {
            std::wstring p = std::to_wstring(i);
            record.SetString(p + L"g", keys[i]).SetString(p + L"n", names[i]);
            record.SetString(p + L"p", L"..\\..\\elsewhere");
        }
        record.Commit();
        ASSERT_TRUE(file.Save());
    }
    CProjectLoader().ReadPluginList();
    ASSERT_EQ(ThePluginList().size(), 2u);
    // The path stored in the record pointed elsewhere. The loaded one is built from the key and
    // the file name instead.
    EXPECT_EQ(ThePluginList().at(L"good").path, L"plugins\\good\\g.tqel");
    EXPECT_EQ(ThePluginList().at(L"ok3").path, L"plugins\\ok3\\o.tqel");
    // The record holds no project kind for this entry, so it reads as 0.
    EXPECT_EQ(ThePluginList().at(L"ok3").projectKind, 0);
}

TEST_F(PluginListTest, DamagedListKeepsTheEntriesBeforeTheDamage)
{
    ThePluginList()[L"a"] = Entry(L"a");
    ASSERT_TRUE(CProjectSerializer().WritePluginList());
    std::string bytes = tavrotest::ReadFileBytes(plugins_ / "Config");
    // Byte 5 lies in the four-byte length that follows the four-byte header. The damage therefore
    // comes before the first entry, and the list stays empty after one prompt.
    bytes[5] = '\x7F';  // a record length far beyond the file
    tavrotest::WriteFileBytes(plugins_ / "Config", bytes);
    ThePluginList().clear();
    tavrotest::ScriptedPrompts prompts;
    CProjectLoader().ReadPluginList();
    EXPECT_TRUE(ThePluginList().empty());
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

}
