// Saves onto a disk that is full or read-only, on a small disk of the
// test's own: the user is told what happened, with the file's name, as an
// error, and the file keeps its last saved bytes.
#include "platform/os/CodePage.h"
#include "platform/os/UserPrompt.h"
#include "store/CRecord.h"
#include "store/CProjectModel.h"
#include "store/CRecordFile.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace record_file_disk_test {

// Small enough that two records of half this size, 32768 characters each, overflow it with their
// headers.
constexpr size_t kDiskBytes = 64 * 1024;

class RecordFileDisk : public ::testing::Test {
protected:
    std::wstring Path() const { return os::FromUtf8((disk_ / "首页.qel").string()); }

    bool SaveText(const std::wstring& text, size_t records = 1)
    {
        // Commit's outcome is not looked at, so a write that fails while the records are made has
        // to surface in Save's result.
        CRecordFile file(Path(), false);
        for (size_t i = 0; i < records; ++i)
            CRecord(file).SetString(L"t", text).Commit();
        return file.Save();
    }

    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> files;
        // .filler is skipped so that filling the disk does not count as a leftover of the save.
        for (const auto& entry : std::filesystem::directory_iterator(disk_.Path()))
            if (entry.path().filename() != ".filler")
                files.push_back(entry.path().filename());
        return files;
    }

    // The one message of a failed save, and the file as it was.
    void ExpectToldAndKept(const tavrotest::ScriptedPrompts& prompts, const std::wstring& text, const std::string& old)
    {
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{text});
        // The check above does not end the test, so an empty list must not be indexed.
        if (!prompts.Asked().empty())
            EXPECT_EQ(prompts.Asked()[0].type, unsigned(os::kPromptOk | os::kPromptIconError));
        EXPECT_EQ(tavrotest::ReadFileBytes(disk_ / "首页.qel"), old) << "the last saved copy, byte for byte";
        EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"首页.qel"}) << "no temporary file is left behind";
    }

    // disk_ takes folder_'s path, so folder_ comes first: members are built in this order and
    // destroyed in reverse, which ends the disk object before the folder under it.
    tavrotest::TempDir folder_;
    tavrotest::SmallDisk disk_{folder_.Path(), kDiskBytes};
};

TEST_F(RecordFileDisk, ASaveThatDoesNotFitSaysTheDiskIsFull)
{
    REQUIRE_MOUNTED(disk_);
    ASSERT_TRUE(SaveText(L"旧的"));
    const std::string old = tavrotest::ReadFileBytes(disk_ / "首页.qel");
    struct Case {
        const char* what;
        size_t records;
    };
    // Written at Save, and written while it is made (a large file's records
    // go to the disk as they are committed).
    for (const Case& c : {Case{"at save", 2}, Case{"while made", 64}}) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so that ExpectToldAndKept sees the messages of one save.
        const tavrotest::ScriptedPrompts prompts;
        // Two records hold 65536 characters, already the whole disk before names and lengths are
        // counted; 64 records come to 2 MiB, 32 times the disk.
        EXPECT_FALSE(SaveText(std::wstring(kDiskBytes / 2, L'x'), c.records));
        ExpectToldAndKept(prompts, L"磁盘已满，无法保存文件：" + Path(), old);
    }
}

TEST_F(RecordFileDisk, AFullDiskRefusesEvenASmallSave)
{
    REQUIRE_MOUNTED(disk_);
    ASSERT_TRUE(SaveText(L"旧的"));
    const std::string old = tavrotest::ReadFileBytes(disk_ / "首页.qel");
    // Filled after the first save, so old holds a complete file that the refused save must leave
    // in place.
    ASSERT_TRUE(disk_.Fill());
    const tavrotest::ScriptedPrompts prompts;
    EXPECT_FALSE(SaveText(L"新的"));
    ExpectToldAndKept(prompts, L"磁盘已满，无法保存文件：" + Path(), old);
}

TEST_F(RecordFileDisk, AReadOnlyDiskSaysSo)
{
    REQUIRE_MOUNTED(disk_);
    ASSERT_TRUE(SaveText(L"旧的"));
    const std::string old = tavrotest::ReadFileBytes(disk_ / "首页.qel");
    // The first save needs a writable disk, so the switch comes after it.
    ASSERT_TRUE(disk_.MakeReadOnly());
    const tavrotest::ScriptedPrompts prompts;
    EXPECT_FALSE(SaveText(L"新的"));
    ExpectToldAndKept(prompts, L"磁盘为只读，无法保存文件：" + Path(), old);
}

TEST_F(RecordFileDisk, AProjectSavedOntoAFullDiskIsToldAndKept)
{
    REQUIRE_MOUNTED(disk_);
    CProjectModel project;
    project.folder = os::FromUtf8(disk_.Path().string());
    project.projectFilePath = project.folder + L"\\site.tpro";
    project.title = L"旧的";
    ASSERT_TRUE(project.Save());
    const std::string old = tavrotest::ReadFileBytes(disk_ / "site.tpro");
    ASSERT_TRUE(disk_.Fill());
    const tavrotest::ScriptedPrompts prompts;
    project.title = L"新的";
    EXPECT_FALSE(project.Save());
    // projectFilePath is joined with a backslash, while the expected text takes the path from the
    // filesystem library's own join.
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::wstring>{L"磁盘已满，无法保存文件：" + os::FromUtf8((disk_ / "site.tpro").string())});
    EXPECT_EQ(tavrotest::ReadFileBytes(disk_ / "site.tpro"), old);
}

}
