// The event package of a server event: its bytes against a golden file,
// no data source, a second export and an id that may not name a file.
#include "dynamic/CEventPackageExport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/CodePage.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "store/ServerEventRecord.h"
#include "support/GoldenBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/StoreTestSupport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace event_package_export_test {

// Exactly 32 hex digits, the form an export accepts as a file name. Written() builds the path it
// reads from this same constant, so the event and the expected file cannot drift apart.
const std::wstring kEventId = L"00112233445566778899aabbccddeeff";

ServerEventRecord ListNews()
{
    ServerEventRecord event;
    event.identifier = kEventId;
    event.name = L"listnews";
    event.requestType = EventMethod::Post;
    event.className = L"NewsLogic";
    event.mainFunction = L"ListNews";
    event.logicScript = L"return $rows;";
    event.description = L"新闻列表";
    return event;
}

CDataTableInfo News()
{
    CDataTableInfo news;
    news.guid = L"0123456789ABCDEF0123456789ABCDEF";
    news.name = L"news";
    news.alias = L"新闻";
    CDataFieldInfo title;
    title.name = L"title";
    title.alias = L"标题";
    title.type = 1;
    title.length = 200;
    news.fields = {title};
    return news;
}

// Each test exports into its own temporary project folder. The author's name sits in the shared
// configuration, not in the project, so the constructor sets it and the destructor clears it
// again. Without that, the name would carry over into later tests of the same process.
class EventPackageExportTest : public testing::Test {
protected:
    EventPackageExportTest()
    {
        project_.folder = os::FromUtf8(dir_.Path().string());
        project_.kind = 2;
        StoreServices().GetConfig().authorName = L"作者";
    }
    ~EventPackageExportTest() override { StoreServices().GetConfig().authorName.clear(); }

    // Reads from disk on every call, so a test that exports twice must call it again after the
    // second export.
    std::string Written() const { return tavrotest::ReadFileBytes(dir_ / "Export" / (os::ToUtf8(kEventId) + ".exeqel")); }

    tavrotest::TempDir dir_;
    tavrotest::ScriptedPrompts prompts_;
    CProjectModel project_;
};

TEST_F(EventPackageExportTest, ThePackageOfAnEventWithOneDataSourceMatchesItsGolden)
{
    const ServerEventRecord event = ListNews();
    // Asserted, not just expected: the checks below read the written file and would say little if
    // the export had failed.
    ASSERT_TRUE(CEventPackageExport(event, 1.5f, L"导出说明", {{L"news", News()}}).Write(project_));
    const std::string bytes = Written();
    // The length 4 is given because the third byte is zero and a plain C string would end there.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x9C\xC4\x00\x40", 4));
    const auto records = storetest::RecordKeys(bytes);
    ASSERT_EQ(records.size(), 2u);
    // Only the first five keys are compared here. The sixth belongs to the data source and is
    // looked at by its prefix below.
    EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + 5),
              (std::vector<std::string>{"tC", "ver", "desc", "au", "sv"}));
    // With one source a sixth key follows the fixed five. The test without sources expects the
    // record to end after "sv".
    EXPECT_EQ(records[0].at(5).substr(0, 3), "tk0");
    EXPECT_EQ(records[1].front().substr(0, 2), "k0");
    EXPECT_TRUE(tavrotest::BytesMatchGolden("dynamic", "event-package.exeqel", bytes));
}

TEST_F(EventPackageExportTest, NoSourceWritesZeroAndASecondExportOverwrites)
{
    const ServerEventRecord event = ListNews();
    ASSERT_TRUE(CEventPackageExport(event, 1.0f, L"first", {{L"news", News()}}).Write(project_));
    // Same event, so same file name: this export has to replace the first one, its table
    // definition included.
    ASSERT_TRUE(CEventPackageExport(event, 1.0f, L"second", {}).Write(project_));
    // Counts the folder's entries. One means that the second export neither took another name nor
    // left a working file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Export"), fs::directory_iterator()), 1);
    const auto records = storetest::RecordKeys(Written());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"tC", "ver", "desc", "au", "sv"})) << "no table definitions";
    const std::string bytes = Written();
    // The literal is split because the digit 1 would otherwise be read as part of the hex escape.
    // The length 8 covers the byte 2, "1tC" and the four zero bytes of the count.
    EXPECT_NE(bytes.find(std::string("\x02" "1tC\x00\x00\x00\x00", 8)), std::string::npos) << "tC 0";
}

TEST_F(EventPackageExportTest, AnIdThatIsNotHexNamesNoFile)
{
    ServerEventRecord event = ListNews();
    // The id would climb out of the folder if it were joined to a path. Write has to refuse it
    // before creating anything, which is why even the Export folder must be missing afterwards.
    event.identifier = L"..\\..\\evil";
    EXPECT_FALSE(CEventPackageExport(event, 1.0f, L"x", {}).Write(project_));
    EXPECT_FALSE(fs::exists(dir_ / "Export"));
    EXPECT_FALSE(fs::exists(dir_.Path().parent_path().parent_path() / "evil.exeqel"));
}

}
