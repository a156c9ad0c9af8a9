/*
 * Checks that saving a record file is all or nothing: when a chosen file operation fails, page.qel
 * keeps its old bytes, no other file stays in the folder and the failed save is reported in a
 * prompt. Small files go through SaveText and ReadText, which open a new CRecordFile each time, so
 * only the disk carries data between them. Large ones go through CommitLargeRecords, which pushes
 * records out of memory before Save and so reaches failures while the file is still being made. A
 * fault lasts as long as its FailNthFileOp, so the inner blocks decide which operations it can
 * hit.
 */
#include "support/FailNthFileOp.h"

#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <utility>

namespace record_file_save_test {

// At 64 KiB a text, 3 MiB takes 3145728 / 65536 = 48 records. That has to be enough for some to be
// written out before Save, which CommitLargeRecords reports.
const std::wstring kLargeText(64 * 1024, L'x');
constexpr size_t kLargeFileBytes = 3 * 1024 * 1024;

class RecordFileSave : public ::testing::Test {
protected:
    std::wstring Path() const { return os::FromUtf8((dir_ / "page.qel").string()); }

    bool SaveText(const std::wstring& text)
    {
        CRecordFile file(Path(), false);
        CRecord(file).SetString(L"t", text).Commit();
        return file.Save();
    }

    // An empty result also stands for a file that could not be loaded, because text starts empty.
    std::wstring ReadText()
    {
        CRecordFile file(Path(), true);
        std::wstring text;
        CRecord(file).GetString(L"t", text);
        return text;
    }

    // Commits records of large texts, `bytes` in all, and answers whether
    // their bytes went to the temporary file before Save (it may have no
    // name in the folder yet).
    bool CommitLargeRecords(CRecordFile& file, size_t bytes)
    {
        // Counted beside whatever fault a test injects.
        int writes = 0;
        // The new hook refers to this variable, so it must exist before the exchange that fills it
        // with the earlier hook.
        os::FileFaultHook previous;
        previous = os::SetFileFaultHook([&writes, &previous](os::FileOp op) {
            // A write is counted before the earlier hook can fail it, so a failed attempt counts
            // too. With no earlier hook the answer is false and the operation goes ahead.
            writes += op == os::FileOp::Write;
            return previous && previous(op);
        });
        for (size_t written = 0; written < bytes; written += kLargeText.size())
            CRecord(file).SetString(L"t", kLargeText).Commit();
        // The installed hook refers to two locals, so it must be gone before the function returns.
        // Putting the earlier one back keeps the test's own fault in force.
        os::SetFileFaultHook(std::move(previous));
        return writes > 0;
    }

    // Directory order is unspecified, so comparing this with a list is only reliable while one
    // name is expected.
    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            files.push_back(entry.path().filename());
        return files;
    }

    tavrotest::TempDir dir_;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(RecordFileSave, FailingAnyWriteOrTheRenameKeepsTheOldFile)
{
    ASSERT_TRUE(SaveText(L"旧的"));
    std::string old = tavrotest::ReadFileBytes(dir_ / "page.qel");

    // Each pass fails a different step of the save, and the old bytes must survive all three,
    // which also sets up the next pass.
    for (os::FileOp op : {os::FileOp::Write, os::FileOp::Flush, os::FileOp::Rename}) {
        recordtest::FailNthFileOp fault(op, 1);
        EXPECT_FALSE(SaveText(L"新的")) << int(op);
        EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "page.qel"), old);
        EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"page.qel"}) << "no temporary file is left behind";
    }
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>(3, L"无法保存文件：" + Path() + L"（Input/output error）"));

    // This fault waits for a second write. The small save makes just one, so the fault never fires
    // and the save succeeds.
    recordtest::FailNthFileOp secondWrite(os::FileOp::Write, 2);
    EXPECT_TRUE(SaveText(L"新的")) << "a save writes its file in one piece";
    EXPECT_EQ(ReadText(), L"新的");
}

TEST_F(RecordFileSave, AFailedReadLoadsNothing)
{
    ASSERT_TRUE(SaveText(L"text"));
    {
        // The fault ends with this block, so the read after it shows that the file itself was
        // intact.
        recordtest::FailNthFileOp fault(os::FileOp::Read, 1);
        EXPECT_EQ(ReadText(), L"");
    }
    EXPECT_EQ(ReadText(), L"text");
    EXPECT_TRUE(prompts_.Asked().empty());
}

TEST_F(RecordFileSave, AFolderThatCannotBeWrittenFailsTheSave)
{
    // Opening a file for writing in a missing folder is not reported here; the failure appears at
    // Save, with a message of its own.
    CRecordFile file(os::FromUtf8((dir_ / "missing" / "page.qel").string()), false);
    CRecord(file).SetInt(L"a1", 1).Commit();
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"无法找到保存的文件：" + file.GetPath()})
        << "the folder really is missing";
}

TEST_F(RecordFileSave, ALargeFileGoesToItsTemporaryFileAsItIsMadeAndReplacesTheOldOneOnlyOnSave)
{
    ASSERT_TRUE(SaveText(L"旧的"));
    const std::string old = tavrotest::ReadFileBytes(dir_ / "page.qel");
    {
        // Destroyed at the end of the block without a Save, which must take its temporary file
        // along.
        CRecordFile dropped(Path(), false);
        EXPECT_TRUE(CommitLargeRecords(dropped, kLargeFileBytes));
        EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "page.qel"), old);
    }
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"page.qel"}) << "an unsaved file leaves nothing behind";
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "page.qel"), old);

    CRecordFile file(Path(), false);
    EXPECT_TRUE(CommitLargeRecords(file, kLargeFileBytes));
    // Still uncommitted when Save runs, so its field must not reach the file.
    CRecord open(file);
    open.SetInt(L"open", 1);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"page.qel"});

    CRecordFile in(Path(), true);
    size_t records = 0;
    for (std::wstring text; in.GetUnreadBytes() > 0; ++records) {
        // Cleared on each pass, so a record that yields no text cannot pass with the text of the
        // one before.
        text.clear();
        CRecord(in).GetString(L"t", text);
        ASSERT_EQ(text, kLargeText) << records;
    }
    EXPECT_EQ(records, (kLargeFileBytes + kLargeText.size() - 1) / kLargeText.size())
        << "every committed record once, the open one not";
    EXPECT_FALSE(in.HasError());
    EXPECT_TRUE(prompts_.Asked().empty());
}

// A record written to again after its commit starts from what it held,
// though the records around it have left memory for the disk since.
TEST_F(RecordFileSave, ARecordCommittedAgainAfterItsBytesWentToTheDiskHoldsAllItsFields)
{
    CRecordFile file(Path(), false);
    CRecord kept(file);
    kept.SetInt(L"a", 1).Commit();
    ASSERT_TRUE(CommitLargeRecords(file, kLargeFileBytes)) << "the records went to the disk as they were made";
    // The second commit adds a new record instead of changing the first. The file then holds 1 +
    // 48 + 1 records: a alone, the large texts, then a and b together.
    kept.SetInt(L"b", 2).Commit();
    ASSERT_TRUE(file.Save());

    CRecordFile in(Path(), true);
    int32_t a = 0;
    int32_t b = 0;
    // The first record has no b, so b keeps the 0 it was given above.
    CRecord(in).GetInt(L"a", a).GetInt(L"b", b);
    EXPECT_EQ(std::pair(a, b), std::pair(1, 0));
    for (size_t written = 0; written < kLargeFileBytes; written += kLargeText.size()) {
        std::wstring text;
        CRecord(in).GetString(L"t", text);
        ASSERT_EQ(text, kLargeText) << written;
    }
    CRecord(in).GetInt(L"a", a).GetInt(L"b", b);
    EXPECT_EQ(std::pair(a, b), std::pair(1, 2));
    EXPECT_EQ(in.GetUnreadBytes(), 0);
    EXPECT_FALSE(in.HasError());
}

// Records that left memory are only in the temporary file: once a later
// write to it fails, no save of this file can be whole again.
TEST_F(RecordFileSave, AWriteThatFailsAfterRecordsLeftMemoryFailsEveryLaterSaveAndKeepsTheOldFile)
{
    ASSERT_TRUE(SaveText(L"旧的"));
    const std::string old = tavrotest::ReadFileBytes(dir_ / "page.qel");
    CRecordFile file(Path(), false);
    {
        // The first write succeeds and takes records out of memory, then the second fails. The
        // fault is gone before either Save, so both failures come from what the file remembers.
        recordtest::FailNthFileOp fault(os::FileOp::Write, 2);
        CommitLargeRecords(file, kLargeFileBytes);
    }
    EXPECT_FALSE(file.Save());
    EXPECT_FALSE(file.Save()) << "the records written before the failure are gone";
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "page.qel"), old);
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"page.qel"});
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>(2, L"无法保存文件：" + Path() + L"（Input/output error）"));
}

TEST_F(RecordFileSave, AFailedWriteWhileALargeFileIsMadeFailsItsSaveAndKeepsTheOldFile)
{
    ASSERT_TRUE(SaveText(L"旧的"));
    const std::string old = tavrotest::ReadFileBytes(dir_ / "page.qel");
    CRecordFile file(Path(), false);
    {
        // Here the very first write fails, so no record has been lost from memory yet. The first
        // Save still reports the failure, but a second one can succeed.
        recordtest::FailNthFileOp fault(os::FileOp::Write, 1);
        CommitLargeRecords(file, kLargeFileBytes);
    }
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "page.qel"), old);
    EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"page.qel"});
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"无法保存文件：" + Path() + L"（Input/output error）"});

    EXPECT_TRUE(file.Save()) << "saved again, the file is written whole";
    // With 48 records and one byte for each x, this is 4 + 48 * 65547 = 3146260 bytes, so a lost
    // or doubled record would change the size.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "page.qel"), 4 + 48 * (4 + 2 + 4 + 1 + kLargeText.size()));
}

}
