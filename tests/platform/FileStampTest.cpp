// A file's stamp tells whether anybody wrote the file since it was taken:
// its bytes decide, not its time, so a file touched but not changed is the
// same file and a change within one tick of the clock still shows.
#include "platform/os/FileStamp.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <filesystem>
#include <string>

namespace file_stamp_test {

namespace fs = std::filesystem;

TEST(FileStampTest, OnlyADifferenceInTheBytesOrTheFilesPresenceCounts)
{
    const struct {
        const char* name;
        void (*meddle)(const fs::path& file);
        bool changed;
    } cases[] = {
        {"nothing done", [](const fs::path&) {}, false},
        {"the same bytes written again, later",
         [](const fs::path& file) {
             tavrotest::WriteFileBytes(file, "page one");
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
         },
         false},
        {"another size", [](const fs::path& file) { tavrotest::WriteFileBytes(file, "page one, longer"); }, true},
        {"the same size, other bytes, the same time",
         [](const fs::path& file) {
             const fs::file_time_type time = fs::last_write_time(file);
             tavrotest::WriteFileBytes(file, "page two");
             fs::last_write_time(file, time);
         },
         true},
        {"removed", [](const fs::path& file) { fs::remove(file); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavrotest::TempDir dir;
        const fs::path file = dir / "a.qel";
        tavrotest::WriteFileBytes(file, "page one");
        const os::FileStamp stamp = os::FileStamp::Of(file);
        ASSERT_TRUE(stamp.exists);
        c.meddle(file);
        EXPECT_EQ(stamp.StillMatches(), !c.changed);
    }
}

TEST(FileStampTest, AFileMissingWhenStampedCountsAsChangedOnceItIsThere)
{
    tavrotest::TempDir dir;
    const fs::path file = dir / "a.qel";
    const os::FileStamp missing = os::FileStamp::Of(file);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.StillMatches());
    tavrotest::WriteFileBytes(file, "");
    EXPECT_FALSE(missing.StillMatches()) << "an empty file is not a missing one";
}

}
