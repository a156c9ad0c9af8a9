// A batch of files written together: nothing is replaced until Finish, each
// file is on the disk before its rename, each folder is flushed once after
// the renames, and a failure or a crash at any point leaves every target
// whole.
#include "platform/os/FileSystem.h"
#include "platform/os/PendingFileBatch.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace pending_file_batch_test {

using os::FileOp;

// Records every file operation asked of the hook (from any thread) and
// fails the chosen one while alive.
class OpLog {
public:
    explicit OpLog(std::vector<FileOp> failing = {})
    {
        previous_ = os::SetFileFaultHook([this, failing](FileOp op) {
            std::lock_guard lock(lock_);
            ops_.push_back(op);
            return std::find(failing.begin(), failing.end(), op) != failing.end();
        });
    }
    ~OpLog() { os::SetFileFaultHook(std::move(previous_)); }
    std::vector<FileOp> Ops()
    {
        std::lock_guard lock(lock_);
        return ops_;
    }

private:
    os::FileFaultHook previous_;
    std::mutex lock_;
    std::vector<FileOp> ops_;
};

std::set<std::string> EntriesBelow(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// Two folders, each with a file the batch replaces.
struct OldSite {
    OldSite()
    {
        fs::create_directories(dir / "sub");
        for (const fs::path& file : files)
            tavrotest::WriteFileBytes(file, "old " + file.filename().string());
    }
    tavrotest::TempDir dir;
    const std::vector<fs::path> files{dir / "a.html", dir / "b.css", dir / "sub" / "c.html"};
};

TEST(PendingFileBatch, TargetsChangeOnlyAtFinishEachFlushedBeforeAnyRename)
{
    OldSite site;
    const std::set<std::string> before = EntriesBelow(site.dir.Path());
    os::PendingFileBatch batch;
    OpLog log;
    ASSERT_TRUE(batch.Write(site.files[0], "first"));
    for (const fs::path& file : site.files)
        ASSERT_TRUE(batch.Write(file, "new " + file.filename().string()));
    // The batch answers with the bytes it will write; the disk is as it was,
    // without even a temporary name.
    EXPECT_TRUE(batch.Holds(site.files[0], "new a.html"));
    EXPECT_FALSE(batch.Holds(site.files[0], "first"));
    EXPECT_FALSE(batch.Holds(site.dir / "unknown", ""));
    for (const fs::path& file : site.files)
        EXPECT_EQ(tavrotest::ReadFileBytes(file), "old " + file.filename().string());
    EXPECT_EQ(EntriesBelow(site.dir.Path()), before);

    const os::PendingFileBatch::Failures failures = batch.Finish();
    EXPECT_TRUE(failures.files.empty());
    EXPECT_TRUE(failures.folders.empty());
    for (const fs::path& file : site.files)
        EXPECT_EQ(tavrotest::ReadFileBytes(file), "new " + file.filename().string());
    EXPECT_EQ(EntriesBelow(site.dir.Path()), before);
    // The replaced first write never reaches the disk: three files, each
    // flushed, then renamed, then each folder flushed once.
    std::vector<FileOp> ops = log.Ops();
    ops.erase(std::remove(ops.begin(), ops.end(), FileOp::Read), ops.end());
    const std::vector<FileOp> expected{FileOp::Write,  FileOp::Write,  FileOp::Write,     FileOp::Write,
                                       FileOp::Flush,  FileOp::Flush,  FileOp::Flush,     FileOp::Rename,
                                       FileOp::Rename, FileOp::Rename, FileOp::SyncFolder, FileOp::SyncFolder};
    EXPECT_EQ(ops, expected);
}

TEST(PendingFileBatch, AFailedStepKeepsEveryOldFileAndNamesIt)
{
    struct Case {
        FileOp failing;
        bool filesFail;
    };
    for (const Case& c : {Case{FileOp::Write, true}, Case{FileOp::Flush, true}, Case{FileOp::Rename, true},
                          Case{FileOp::SyncFolder, false}}) {
        SCOPED_TRACE(int(c.failing));
        OldSite site;
        const std::set<std::string> before = EntriesBelow(site.dir.Path());
        os::PendingFileBatch::Failures failures;
        {
            os::PendingFileBatch batch;
            OpLog log({c.failing});
            for (const fs::path& file : site.files)
                EXPECT_EQ(batch.Write(file, "new"), c.failing != FileOp::Write);
            failures = batch.Finish();
        }
        const std::vector<fs::path> sorted{site.files[0], site.files[1], site.files[2]};
        if (c.filesFail) {
            EXPECT_EQ(failures.files, sorted);
            EXPECT_TRUE(failures.folders.empty());
            for (const fs::path& file : site.files)
                EXPECT_EQ(tavrotest::ReadFileBytes(file), "old " + file.filename().string());
        } else {
            EXPECT_TRUE(failures.files.empty());
            EXPECT_EQ(failures.folders, (std::vector<fs::path>{site.dir.Path(), site.dir / "sub"}));
            for (const fs::path& file : site.files)
                EXPECT_EQ(tavrotest::ReadFileBytes(file), "new");
        }
        EXPECT_EQ(EntriesBelow(site.dir.Path()), before);
    }
}

size_t OpenDescriptors()
{
    return size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// More files than may wait at once: the batch commits them in groups, holds
// no more descriptors than its limit, and still flushes the folder once.
TEST(PendingFileBatch, ManyFilesWaitInBoundedGroups)
{
    tavrotest::TempDir dir;
    const size_t count = 2 * os::PendingFileBatch::kMaxPending + 1;
    const size_t open = OpenDescriptors();
    size_t mostOpen = 0;
    os::PendingFileBatch batch;
    OpLog log;
    for (size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(batch.Write(dir / ("p" + std::to_string(i) + ".html"), "page " + std::to_string(i)));
        mostOpen = std::max(mostOpen, OpenDescriptors() - open);
    }
    const os::PendingFileBatch::Failures failures = batch.Finish();
    EXPECT_TRUE(failures.files.empty());
    EXPECT_LE(mostOpen, os::PendingFileBatch::kMaxPending);
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(tavrotest::ReadFileBytes(dir / ("p" + std::to_string(i) + ".html")), "page " + std::to_string(i));
    const std::vector<FileOp> ops = log.Ops();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOp::Rename), std::ptrdiff_t(count));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOp::SyncFolder), 1);
    EXPECT_EQ(ops.back(), FileOp::SyncFolder);
}

// Leftovers of killed writers go once per folder, whatever their target,
// unless a live writer holds one.
TEST(PendingFileBatch, LeftoversOfAFolderGoBeforeItsFirstFile)
{
    tavrotest::TempDir dir;
    const std::string stale = ".other.css.0123456789abcdef.tmp";
    const std::string held = ".page.css.fedcba9876543210.tmp";
    for (const std::string& name : {stale, held})
        tavrotest::WriteFileBytes(dir / name, "partial");
    const int holder = open((dir / held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    os::PendingFileBatch batch;
    ASSERT_TRUE(batch.Write(dir / "a.html", "a"));
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / held));
    EXPECT_TRUE(batch.Finish().files.empty());
    close(holder);
}

// A program killed while its batch waits leaves every target as it was and
// nothing else in the folders.
TEST(PendingFileBatch, AWriterKilledBeforeFinishLeavesEveryOldFile)
{
    OldSite site;
    const std::set<std::string> before = EntriesBelow(site.dir.Path());
    ASSERT_TRUE(tavrotest::KillWhenReady([&](const std::function<void()>& ready) {
        os::PendingFileBatch batch;
        for (const fs::path& file : site.files)
            batch.Write(file, "new");
        ready();
    }));
    for (const fs::path& file : site.files)
        EXPECT_EQ(tavrotest::ReadFileBytes(file), "old " + file.filename().string());
    EXPECT_EQ(EntriesBelow(site.dir.Path()), before);
}

}
