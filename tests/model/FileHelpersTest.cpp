/*
 * Checks that text files are written and read back byte for byte, and that a failed call leaves
 * old data alone. Each test builds its files in its own temporary folder, calls the helper through
 * a wide path from WinForm, then compares the raw bytes.
 */
#include "model/helpers/FileHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace file_helpers_test {

std::wstring WinForm(const fs::path& path)
{
    return os::FromUtf8(path.string());
}

TEST(FileHelpers, Utf8WritesWithAndWithoutMark)
{
    tavrotest::TempDir dir;
    ASSERT_TRUE(WriteUtf8File(WinForm(dir / "a.txt"), L"表a", true));
    // The literal is split before the a, since a hex escape would otherwise take it in as another
    // digit.
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "a.txt"), "\xEF\xBB\xBF\xE8\xA1\xA8" "a");
    ASSERT_TRUE(WriteUtf8File(WinForm(dir / "a.txt"), L"b", false));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "a.txt"), "b");
    ASSERT_TRUE(WriteAnsiFile(WinForm(dir / "g.txt"), L"表a"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "g.txt"), "\xB1\xED" "a");
}

TEST(FileHelpers, EmptyTextOrMissingFolderFailsAndChangesNothing)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "a.txt", "keep");
    EXPECT_FALSE(WriteUtf8File(WinForm(dir / "a.txt"), L"", true));
    EXPECT_FALSE(WriteAnsiFile(WinForm(dir / "a.txt"), L""));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "a.txt"), "keep");
    EXPECT_FALSE(WriteUtf8File(WinForm(dir / "no" / "a.txt"), L"x", false));
}

TEST(FileHelpers, AFailedSaveKeepsTheOldFile)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "page.html", "old");
    // Failing just the write step simulates a save that breaks midway; the previous hook goes back
    // before the checks, so later tests are unaffected.
    auto previous = os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::Write; });
    bool written = WriteUtf8File(WinForm(dir / "page.html"), L"new", false);
    os::SetFileFaultHook(previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "page.html"), "old");
}

TEST(FileHelpers, ReadKeepsTheMarkAndStopsAtZero)
{
    tavrotest::TempDir dir;
    // The explicit length carries the zero byte into the file; a plain literal would end there.
    tavrotest::WriteFileBytes(dir / "a.txt", std::string("\xEF\xBB\xBFx\xE8\xA1\xA8\0tail", 11));
    std::wstring text = L"old";
    // The upper-case name must find a.txt, so lookup ignores case.
    ASSERT_TRUE(ReadUtf8File(WinForm(dir.Path()) + L"\\A.TXT", text));
    EXPECT_EQ(text, L"\uFEFFx表");
    text = L"old";
    EXPECT_FALSE(ReadUtf8File(WinForm(dir / "missing.txt"), text));
    EXPECT_EQ(text, L"old");
}

}
