#include "platform/os/CodePage.h"
#include "store/CFileFaults.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class RecordFileSave : public ::testing::Test {
protected:
    ~RecordFileSave() override { CFileFaults::Reset(); }

    std::wstring Path() const { return os::FromUtf8((dir_ / "page.qel").string()); }

    bool SaveText(const std::wstring& text)
    {
        CRecordFile file(Path(), false);
        CRecord(file).SetString(L"t", text).Commit();
        // A second write call for the records after the header.
        CRecord(file).SetString(L"u", std::wstring(5000, L'x')).Commit();
        return file.Save();
    }

    std::wstring ReadText()
    {
        CRecordFile file(Path(), true);
        std::wstring text;
        CRecord(file).GetString(L"t", text);
        return text;
    }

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

}

TEST_F(RecordFileSave, FailingAnyWriteOrTheRenameKeepsTheOldFile)
{
    ASSERT_TRUE(SaveText(L"旧的"));
    std::string old = tavrotest::ReadFileBytes(dir_ / "page.qel");

    struct Fault {
        FileOp op;
        int nth;
    };
    for (Fault fault : {Fault{FileOp::Write, 1}, Fault{FileOp::Write, 2}, Fault{FileOp::Rename, 1}}) {
        CFileFaults::FailNth(fault.op, fault.nth);
        EXPECT_FALSE(SaveText(L"新的")) << int(fault.op) << " #" << fault.nth;
        EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "page.qel"), old);
        EXPECT_EQ(Files(), std::vector<std::filesystem::path>{"page.qel"}) << "no temporary file is left behind";
        CFileFaults::Reset();
    }
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>(3, L"无法找到保存的文件：" + Path()));

    CFileFaults::FailNth(FileOp::Write, 3);
    EXPECT_TRUE(SaveText(L"新的")) << "a save with two writes never reaches a third";
    EXPECT_EQ(ReadText(), L"新的");
}

TEST_F(RecordFileSave, AFailedReadLoadsNothing)
{
    ASSERT_TRUE(SaveText(L"text"));
    CFileFaults::FailNth(FileOp::Read, 1);
    EXPECT_EQ(ReadText(), L"");
    EXPECT_EQ(ReadText(), L"text");
    EXPECT_TRUE(prompts_.Asked().empty());
}

TEST_F(RecordFileSave, AFolderThatCannotBeWrittenFailsTheSave)
{
    CRecordFile file(os::FromUtf8((dir_ / "missing" / "page.qel").string()), false);
    CRecord(file).SetInt(L"a1", 1).Commit();
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(prompts_.Asked().size(), 1u);
}
