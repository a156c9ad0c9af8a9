/*
 * Runs the file layer against real temporary folders and judges it by what is on disk afterwards:
 * link-aware tree removal, atomic writes, renames, split reads and the clearing of leftover
 * temporary files. Many tests share one lever, a fault hook that is asked about file operations:
 * answering true makes that operation fail, answering false lets it go on, so the same hook serves
 * to break a step or to record the order of steps. The hook outlives a single call, so whoever
 * sets it must put the previous one back. Entry counts show whether a temporary file was left
 * beside its target.
 */
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PendingFile.h"
#include "platform/os/StaleTempFiles.h"
#include "platform/os/ProfileStore.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace file_system_test {

// Fails the chosen operation while alive.
class FailOp {
public:
    // The hook answers true for this one operation, so the steps before it run for real and the
    // failure falls exactly there.
    explicit FailOp(os::FileOp op)
    {
        // Setting a hook hands back the one it replaces, which the destructor needs.
        previous_ = os::SetFileFaultHook([op](os::FileOp asked) { return asked == op; });
    }
    // Restoring here also covers an early return from a failed ASSERT. Tests close the scope
    // before they check the result, so the checks run with no fault set.
    ~FailOp() { os::SetFileFaultHook(std::move(previous_)); }

private:
    os::FileFaultHook previous_;
};

// Counts direct children only, names with a leading dot included, so a count of 1 beside a target
// proves that no hidden temporary file is left.
size_t CountEntries(const fs::path& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileSystem, RemoveTreeRemovesLinksButNotWhatTheyPointTo)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "outside" / "keep");
    tavrotest::WriteFileBytes(dir / "outside" / "keep" / "precious.txt", "data");
    tavrotest::WriteFileBytes(dir / "outside" / "file.txt", "data");
    fs::create_directories(dir / "tree" / "sub");
    tavrotest::WriteFileBytes(dir / "tree" / "sub" / "a.txt", "a");
    // The links sit at two depths, a folder link inside a subfolder and a file link at the top, so
    // both kinds are met during the descent.
    fs::create_directory_symlink(dir / "outside", dir / "tree" / "sub" / "folderLink");
    fs::create_symlink(dir / "outside" / "file.txt", dir / "tree" / "fileLink");

    os::RemoveTree(dir / "tree");

    EXPECT_FALSE(fs::exists(dir / "tree"));
    // A removal that went through folderLink would have deleted this file.
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "outside" / "keep" / "precious.txt"), "data");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "outside" / "file.txt"), "data");
}

TEST(FileSystem, RemoveTreeOnALinkToAFolderDoesNothing)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "real");
    tavrotest::WriteFileBytes(dir / "real" / "a.txt", "a");
    fs::create_directory_symlink(dir / "real", dir / "link");
    // Here the root itself is the link. Neither the link nor the folder behind it may go.
    os::RemoveTree(dir / "link");
    EXPECT_TRUE(fs::exists(dir / "real" / "a.txt"));
    // is_symlink looks at the link and does not follow it, so this proves the link itself
    // survived.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

TEST(FileSystem, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "f.txt", "old");
    ASSERT_TRUE(os::WriteFileAtomic(dir / "f.txt", "new"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "f.txt"), "new");
    EXPECT_EQ(CountEntries(dir.Path()), 1u);
}

TEST(FileSystem, AFailedStepKeepsTheOldFileAndReportsFailure)
{
    // SyncFolder is left out because it comes after the rename, when the new bytes already stand
    // under the target's name and the old file can no longer be kept.
    for (os::FileOp op : {os::FileOp::Write, os::FileOp::Flush, os::FileOp::Rename}) {
        tavrotest::TempDir dir;
        tavrotest::WriteFileBytes(dir / "f.txt", "old");
        {
            FailOp fail(op);
            EXPECT_FALSE(os::WriteFileAtomic(dir / "f.txt", "new")) << int(op);
        }
        EXPECT_EQ(tavrotest::ReadFileBytes(dir / "f.txt"), "old") << int(op);
        EXPECT_EQ(CountEntries(dir.Path()), 1u) << int(op);
    }
}

TEST(FileSystem, WriteIntoAMissingFolderFails)
{
    tavrotest::TempDir dir;
    // The writer does not create parent folders.
    EXPECT_FALSE(os::WriteFileAtomic(dir / "missing" / "f.txt", "x"));
}

TEST(FileSystem, RenameRefusesToReplaceAnotherEntryButAllowsACaseChange)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "a.txt", "a");
    tavrotest::WriteFileBytes(dir / "b.txt", "b");
    EXPECT_FALSE(os::RenameEntry(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "b.txt"), "b");
    // On a file system that ignores case, A.txt already names the same entry as a.txt, so a bare
    // check for an existing target would refuse this rename.
    EXPECT_TRUE(os::RenameEntry(dir / "a.txt", dir / "A.txt"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "A.txt"), "a");
    EXPECT_FALSE(os::RenameEntry(dir / "missing", dir / "c.txt"));
}

TEST(FileSystem, AtomicWriteFlushesTheFolderAfterTheRename)
{
    using os::FileOp;
    // The writer is a plain function pointer: WriteFileAtomic fits as it is, and the lambda fits
    // because it captures nothing.
    struct Case {
        bool (*write)(const std::filesystem::path&, std::string_view);
        std::vector<FileOp> ops;
    };
    const Case cases[] = {
        {os::WriteFileAtomic, {FileOp::Write, FileOp::Flush, FileOp::Rename, FileOp::SyncFolder}},
        // The caller flushes the file first and the folder once after many
        // files; the commit does not flush the file again.
        {[](const std::filesystem::path& path, std::string_view bytes) {
             os::PendingFile file(path);
             // Each step runs only if the one before succeeded. The commit renames without
             // SyncFolder, which is why the expected list ends at Rename.
             return file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Flush() && file.CommitFolderLater();
         },
         {FileOp::Write, FileOp::Flush, FileOp::Rename}},
    };
    for (const Case& c : cases) {
        tavrotest::TempDir dir;
        std::vector<FileOp> ops;
        // Returning false lets each operation proceed, so the list holds the order of a successful
        // write.
        os::FileFaultHook previous = os::SetFileFaultHook([&ops](FileOp op) {
            ops.push_back(op);
            return false;
        });
        const bool written = c.write(dir / "f.txt", "new");
        // The hook refers to the local ops, so it must be replaced before ASSERT_TRUE, which may
        // leave the test at once.
        os::SetFileFaultHook(std::move(previous));
        ASSERT_TRUE(written);
        EXPECT_EQ(ops, c.ops);
        EXPECT_EQ(tavrotest::ReadFileBytes(dir / "f.txt"), "new");
        EXPECT_EQ(CountEntries(dir.Path()), 1u);
    }
}

TEST(FileSystem, AtomicWriteSavesFilesWithNamesUpToTheNameLimit)
{
    tavrotest::TempDir dir;
    // 250 bytes: ASCII, and two-byte characters whose cut must not split one.
    for (const std::string& name : {std::string(246, 'p') + ".qel", std::string(1, 'a') + [] {
             // The leading 'a' puts the two-byte characters at bytes 1-2, 3-4 and so on, so a cut
             // after an even number of bytes would split one. A temporary name of the form
             // .name.16digits.tmp adds 22 bytes, and 250 + 22 = 272 is over the common limit of
             // 255.
             std::string text;
             for (int i = 0; i < 122; ++i)
                 text += "\xC3\xA9";
             return text;
         }() + ".qel" + "x"}) {
        // The sums are 246 + 4 for the first name and 1 + 122 * 2 + 4 + 1 for the second.
        ASSERT_EQ(name.size(), 250u);
        EXPECT_TRUE(os::WriteFileAtomic(dir / name, "page")) << name.size();
        EXPECT_EQ(tavrotest::ReadFileBytes(dir / name), "page");
    }
    // Just the two targets remain, so the shortened temporary names were cleared away too.
    EXPECT_EQ(CountEntries(dir.Path()), 2u);
}

TEST(FileSystem, TemporaryNamesAreNotPredictable)
{
    tavrotest::TempDir dir;
    std::vector<std::string> seen;
    // The temporary file is named by the time it is renamed.
    os::FileFaultHook previous = os::SetFileFaultHook([&](os::FileOp op) {
        // The hook is asked before the rename takes place, while the temporary name is still in
        // the folder. In the second round f.txt exists as well and is skipped, so each write adds
        // one name.
        if (op == os::FileOp::Rename)
            for (const auto& entry : fs::directory_iterator(dir.Path()))
                if (entry.path().filename() != "f.txt")
                    seen.push_back(entry.path().filename().string());
        return false;
    });
    for (int i = 0; i < 2; ++i)
        os::WriteFileAtomic(dir / "f.txt", "x");
    // The hook refers to dir and seen, so it has to go before the assertion can end the test.
    os::SetFileFaultHook(std::move(previous));
    // This also guards front() and back() below, which need a vector that is not empty.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen.front(), seen.back());
}

TEST(FileSystem, ProfileAndPictureSavesGoThroughTheSafeWriter)
{
    // Both savers take just a path, so one loop can put each of them through the same three
    // faults.
    const std::vector<std::pair<const char*, std::function<bool(const fs::path&)>>> savers = {
        {"profile",
         [](const fs::path& file) {
             os::ProfileStore store(file);
             store.WriteInt(L"S", L"k", 2);
             return store.Save();
         }},
        {"png", [](const fs::path& file) { return gfx::ImageFile::Save(gfx::Bitmap(2, 2), file, "image/png"); }},
    };
    for (const auto& [name, save] : savers) {
        for (os::FileOp op : {os::FileOp::Write, os::FileOp::Flush, os::FileOp::Rename}) {
            // A fresh folder for each pair of saver and fault keeps one round's leftovers out of
            // the next count.
            tavrotest::TempDir dir;
            tavrotest::WriteFileBytes(dir / "f", "old");
            {
                FailOp fail(op);
                EXPECT_FALSE(save(dir / "f")) << name << " " << int(op);
            }
            EXPECT_EQ(tavrotest::ReadFileBytes(dir / "f"), "old") << name;
            EXPECT_EQ(CountEntries(dir.Path()), 1u) << name;
        }
    }
}

TEST(FileSystem, AProfileThatCannotBeReadIsNeverReplaced)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "profile.ini", "[S]\nk=7\n");
    os::ProfileStore store(dir / "profile.ini");
    {
        // The fault is gone again before Save runs, so the refusal there comes from the earlier
        // failed load and not from a second failing operation.
        FailOp fail(os::FileOp::Read);
        EXPECT_FALSE(store.Load());
    }
    store.WriteInt(L"S", L"other", 1);
    // The store never got k=7. Had it saved, the file would have kept only the new key and lost
    // the user's value.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "profile.ini"), "[S]\nk=7\n");
}

TEST(FileSystem, SplitReadGivesTheHeaderAndTheExactBody)
{
    tavrotest::TempDir dir;
    struct Case {
        std::string bytes;
        size_t headRead;
        std::string body;
    } cases[] = {
        {"", 0, ""},
        {"ab", 2, ""},                                // shorter than the header
        {"abcd", 4, ""},                              // the header alone
        {"abcdXYZ", 4, "XYZ"},
        {"abcd" + std::string(200000, 'q'), 4, std::string(200000, 'q')},
    };
    for (const Case& c : cases) {
        tavrotest::WriteFileBytes(dir / "f.bin", c.bytes);
        char head[4] = {};
        // Both outputs start with wrong values, 99 and three bytes, so a read that leaves either
        // one untouched shows up, above all for the empty file.
        size_t headRead = 99;
        os::FileBytes body{1, 2, 3};
        ASSERT_TRUE(os::ReadFileSplit(dir / "f.bin", head, sizeof head, headRead, body)) << c.bytes.size();
        EXPECT_EQ(headRead, c.headRead);
        // For "ab" just two bytes of head are filled. The rest of the buffer is not part of the
        // result, so the comparison stops at headRead.
        EXPECT_EQ(std::string(head, headRead), c.bytes.substr(0, headRead));
        EXPECT_EQ(std::string(body.begin(), body.end()), c.body) << c.bytes.size();
    }
}

// A file that holds more than its size said when it was opened (here a
// pipe, whose size reads as 0) is read to its real end, within the bound.
TEST(FileSystem, SplitReadReadsOnPastTheExpectedSize)
{
    tavrotest::TempDir dir;
    const std::filesystem::path pipe = dir / "pipe";
    // The one pipe serves all cases in turn, each with its own writer.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        size_t bytes;
        // The bound covers header and body together and is inclusive: 20 bytes pass a bound of 20,
        // though the body is only 16, and fail a bound of 10.
        std::uintmax_t maxBytes;
        bool read;
    } cases[] = {
        {100000, UINTMAX_MAX, true},
        {20, 20, true},
        {20, 10, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = "head" + std::string(c.bytes - 4, 'p');
        // Opening a pipe for writing blocks until somebody opens it for reading, so the writer
        // needs a thread of its own.
        std::thread writer([&] {
            const int fd = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
            // A write may take only part of the bytes, as a pipe usually holds fewer than 100000,
            // so the loop goes on from where the last one stopped.
            for (size_t done = 0; fd >= 0 && done < bytes.size();) {
                const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
                if (put <= 0)
                    break;
                done += size_t(put);
            }
            // The reader sees the end of the data only when the writing end is closed.
            close(fd);
        });
        char head[4] = {};
        size_t headRead = 0;
        os::FileBytes body;
        const bool read = os::ReadFileSplit(pipe, head, sizeof head, headRead, body, c.maxBytes);
        // The thread uses this round's bytes, and the next round opens the same pipe, so it must
        // be finished first.
        writer.join();
        EXPECT_EQ(read, c.read) << c.bytes;
        if (c.read)
            EXPECT_EQ(std::string(body.begin(), body.end()), bytes.substr(4)) << c.bytes;
    }
}

TEST(FileSystem, SplitReadRefusesMissingLargeAndFailingFiles)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "f.bin", "abcdefgh");
    char head[4];
    size_t headRead = 0;
    os::FileBytes body;
    EXPECT_FALSE(os::ReadFileSplit(dir / "missing.bin", head, sizeof head, headRead, body));
    // The file has 8 bytes: a bound of 7 refuses it, a bound of 8 lets it through.
    EXPECT_FALSE(os::ReadFileSplit(dir / "f.bin", head, sizeof head, headRead, body, 7));
    EXPECT_TRUE(os::ReadFileSplit(dir / "f.bin", head, sizeof head, headRead, body, 8));
    {
        FailOp fail(os::FileOp::Read);
        EXPECT_FALSE(os::ReadFileSplit(dir / "f.bin", head, sizeof head, headRead, body));
        // The successful read above left "efgh" in body, so an empty body here means the failed
        // read cleared it.
        EXPECT_TRUE(body.empty());
    }
}

// A writer killed half-way through its file: nothing of it stays beside the
// target, and the target keeps its last good bytes.
TEST(FileSystem, AWriterKilledBeforeItsRenameLeavesNothingBehind)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "page.css", "old");
    ASSERT_TRUE(tavrotest::KillWhenReady([&](const std::function<void()>& ready) {
        os::PendingFile file(dir / "page.css");
        // Neither Flush nor a commit follows before ready(), so the kill falls after some bytes
        // are written and before any rename.
        file.Write("half of the new", 15);
        file.StartWriteBack();
        ready();
    }));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "page.css"), "old");
    EXPECT_EQ(CountEntries(dir.Path()), 1u);
}

// Temporary files a killed writer left named: the next write of their target
// removes them, unless a live writer still holds one; leftovers of other
// targets wait for theirs.
TEST(FileSystem, TheNextWriteOfATargetRemovesItsLeftovers)
{
    tavrotest::TempDir dir;
    // The pattern is a dot, the target's full name, a dot, 16 hex digits and .tmp.
    const std::string stale = ".page.css.0123456789abcdef.tmp";
    const std::string held = ".page.css.fedcba9876543210.tmp";
    const std::string other = ".other.css.0123456789abcdef.tmp";
    // Names that only look alike are the user's own files.
    const std::string alike[] = {".page.css.0123.tmp", "page.css.0123456789abcdef.tmp", ".page.css.0123456789abcdeg.tmp"};
    for (const std::string& name : {stale, held, other})
        tavrotest::WriteFileBytes(dir / name, "partial");
    // Each of these misses one part of the pattern: 4 digits in place of 16, no leading dot, and a
    // last digit g that is not hex.
    for (const std::string& name : alike)
        tavrotest::WriteFileBytes(dir / name, "mine");
    // A flock lock belongs to the opened file, not to the process, so a second open in this same
    // process still finds it locked, just as with another live writer.
    const int holder = open((dir / held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    ASSERT_TRUE(os::WriteFileAtomic(dir / "page.css", "new"));
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / held));
    EXPECT_TRUE(fs::exists(dir / other));
    for (const std::string& name : alike)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    // Closing the descriptor drops the lock, which turns the held file into an ordinary leftover
    // for the sweep below.
    close(holder);

    // A whole tree is swept, links not followed.
    tavrotest::TempDir outside;
    // This name fits the pattern, so it would vanish if the sweep went through the link.
    tavrotest::WriteFileBytes(outside / other, "outside");
    fs::create_directories(dir / "styles" / "deep");
    tavrotest::WriteFileBytes(dir / "styles" / "deep" / stale, "partial");
    fs::create_directory_symlink(outside.Path(), dir / "styles" / "link");
    // Unlike a write, the sweep is not tied to one target, so the leftover of other.css goes as
    // well.
    os::RemoveStaleTempFilesBelow(dir.Path());
    for (const fs::path& gone : {dir / held, dir / other, dir / "styles" / "deep" / stale})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(outside / other));
    for (const std::string& name : alike)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

}
