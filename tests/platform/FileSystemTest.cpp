#include "platform/os/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Fails the chosen operation while alive.
class FailOp {
public:
    explicit FailOp(os::FileOp op)
    {
        previous_ = os::SetFileFaultHook([op](os::FileOp asked) { return asked == op; });
    }
    ~FailOp() { os::SetFileFaultHook(std::move(previous_)); }

private:
    os::FileFaultHook previous_;
};

size_t CountEntries(const fs::path& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}

TEST(FileSystem, RemoveTreeRemovesLinksButNotWhatTheyPointTo)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "outside" / "keep");
    tavrotest::WriteFileBytes(dir / "outside" / "keep" / "precious.txt", "data");
    tavrotest::WriteFileBytes(dir / "outside" / "file.txt", "data");
    fs::create_directories(dir / "tree" / "sub");
    tavrotest::WriteFileBytes(dir / "tree" / "sub" / "a.txt", "a");
    fs::create_directory_symlink(dir / "outside", dir / "tree" / "sub" / "folderLink");
    fs::create_symlink(dir / "outside" / "file.txt", dir / "tree" / "fileLink");

    os::RemoveTree(dir / "tree");

    EXPECT_FALSE(fs::exists(dir / "tree"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "outside" / "keep" / "precious.txt"), "data");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "outside" / "file.txt"), "data");
}

TEST(FileSystem, RemoveTreeOnALinkToAFolderDoesNothing)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "real");
    tavrotest::WriteFileBytes(dir / "real" / "a.txt", "a");
    fs::create_directory_symlink(dir / "real", dir / "link");
    os::RemoveTree(dir / "link");
    EXPECT_TRUE(fs::exists(dir / "real" / "a.txt"));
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
    EXPECT_FALSE(os::WriteFileAtomic(dir / "missing" / "f.txt", "x"));
}

TEST(FileSystem, RenameRefusesToReplaceAnotherEntryButAllowsACaseChange)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "a.txt", "a");
    tavrotest::WriteFileBytes(dir / "b.txt", "b");
    EXPECT_FALSE(os::RenameEntry(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "b.txt"), "b");
    EXPECT_TRUE(os::RenameEntry(dir / "a.txt", dir / "A.txt"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "A.txt"), "a");
    EXPECT_FALSE(os::RenameEntry(dir / "missing", dir / "c.txt"));
}
