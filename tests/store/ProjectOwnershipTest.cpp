// A project's lock and a page's recovery copy belong to the designer process
// that wrote them for as long as it runs, told apart by id, host and start
// time: another designer neither offers nor removes such a copy and asks
// before it opens such a project. An ended writer, a reused process id and
// an older copy without a record leave the file to whoever comes next.
#include "store/CProjectLock.h"
#include "store/CRecoveryCopyOwner.h"

#include <gtest/gtest.h>

#include "platform/os/CodePage.h"
#include "platform/os/ProcessStamp.h"
#include "support/OtherProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace project_ownership_test {

namespace fs = std::filesystem;

using tavrotest::OtherProcess;

struct WriterCase {
    const char* name;
    // The record's text; none for a file written before records existed.
    std::optional<std::string> (*record)(OtherProcess& other);
    // The writer still runs elsewhere: its file is not this designer's.
    bool heldElsewhere;
};

const WriterCase kWriters[] = {
    {"another designer that runs", [](OtherProcess& other) -> std::optional<std::string> {
         return other.Stamp().ToText();
     }, true},
    {"a designer that has ended", [](OtherProcess& other) -> std::optional<std::string> {
         const os::ProcessStamp stamp = other.Stamp();
         other.End();
         return stamp.ToText();
     }, false},
    {"a running process that reuses an ended designer's id", [](OtherProcess& other) -> std::optional<std::string> {
         os::ProcessStamp stamp = other.Stamp();
         stamp.startTicks += 1;
         return stamp.ToText();
     }, false},
    {"a designer on another host", [](OtherProcess&) -> std::optional<std::string> {
         return os::ProcessStamp{1, "another-host.example", 1}.ToText();
     }, true},
    {"this designer", [](OtherProcess&) -> std::optional<std::string> {
         return os::ProcessStamp::Current().ToText();
     }, false},
    {"an older designer that kept no record", [](OtherProcess&) -> std::optional<std::string> {
         return std::nullopt;
     }, false},
    {"a damaged record", [](OtherProcess&) -> std::optional<std::string> {
         return std::string("pid=\nhost=\n\x01\xff");
     }, false},
};

class ProjectOwnershipTest : public ::testing::Test {
protected:
    std::wstring Folder() const { return os::FromUtf8(dir_.Path().string()); }
    std::wstring PagePath() const { return Folder() + L"\\a.qel"; }
    fs::path Copy() const { return dir_ / "a.qel.recovery"; }
    fs::path CopyRecord() const { return dir_ / "a.qel.recovery.owner"; }
    fs::path Lock() const { return dir_ / "TAVROSoft.lock"; }

    tavrotest::TempDir dir_;
};

TEST_F(ProjectOwnershipTest, ARecoveryCopyIsLeftAloneWhileItsWriterRuns)
{
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        OtherProcess other;
        tavrotest::WriteFileBytes(Copy(), "the writer's edit");
        const std::optional<std::string> record = c.record(other);
        if (record)
            tavrotest::WriteFileBytes(CopyRecord(), *record);
        EXPECT_EQ(CRecoveryCopyOwner::IsHeldElsewhere(PagePath()), c.heldElsewhere);
        CRecoveryCopyOwner::Remove(PagePath());
        EXPECT_EQ(fs::exists(Copy()), c.heldElsewhere);
        EXPECT_EQ(fs::exists(CopyRecord()), c.heldElsewhere);
        fs::remove(Copy());
        fs::remove(CopyRecord());
    }
}

TEST_F(ProjectOwnershipTest, AProjectLockOfARunningDesignerIsKeptAndAStaleOneTakenOver)
{
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        OtherProcess other;
        const std::optional<std::string> record = c.record(other);
        if (record)
            tavrotest::WriteFileBytes(Lock(), *record);
        const std::optional<os::ProcessStamp> holder = CProjectLock::OtherHolder(Folder());
        EXPECT_EQ(holder.has_value(), c.heldElsewhere);
        {
            const std::unique_ptr<CProjectLock> lock = CProjectLock::Take(Folder());
            EXPECT_EQ(lock == nullptr, c.heldElsewhere);
            const std::string now = tavrotest::ReadFileBytes(Lock());
            EXPECT_EQ(now, c.heldElsewhere ? *record : os::ProcessStamp::Current().ToText());
        }
        // Closed, this designer's lock goes; another's stays.
        EXPECT_EQ(fs::exists(Lock()), c.heldElsewhere);
        fs::remove(Lock());
    }
}

// The lock goes with the project, but a lock another designer took over
// after this one's was found stale stays that designer's.
TEST_F(ProjectOwnershipTest, ALockIsRemovedOnlyByTheDesignerItNames)
{
    OtherProcess other;
    std::unique_ptr<CProjectLock> lock = CProjectLock::Take(Folder());
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(CProjectLock::OtherHolder(Folder()));
    tavrotest::WriteFileBytes(Lock(), other.Stamp().ToText());
    lock.reset();
    ASSERT_TRUE(fs::exists(Lock()));
    EXPECT_EQ(CProjectLock::OtherHolder(Folder()), other.Stamp());
}

TEST(ProcessStampTest, TheStartTimeIsTheTwentySecondFieldWhateverTheCommandName)
{
    const struct {
        const char* line;
        std::optional<std::uint64_t> start;
    } cases[] = {
        {"42 (sleep) S 1 42 42 0 -1 4194304 90 0 0 0 0 0 0 0 20 0 1 0 987654 5771264 201 18446744073709551615\n",
         987654},
        {"42 (a) b) (c) R 1 42 42 0 -1 4194304 90 0 0 0 0 0 0 0 20 0 1 0 77 5771264", 77},
        {"42 (sleep) S 1 42 42 0 -1 4194304 90 0 0 0 0 0 0 0 20 0 1 0", std::nullopt},
        {"42 (sleep) S 1 42 42 0 -1 4194304 90 0 0 0 0 0 0 0 20 0 1 0 x7 1", std::nullopt},
        {"no parenthesis at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::ProcessStamp::ParseStatStartTicks(c.line), c.start) << c.line;
    const os::ProcessStamp self = os::ProcessStamp::Current();
    EXPECT_GT(self.startTicks, 0u);
    EXPECT_TRUE(self.IsRunning());
    EXPECT_EQ(os::ProcessStamp::FromText(self.ToText()), self);
}

}
