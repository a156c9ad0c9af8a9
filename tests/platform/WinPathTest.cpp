/*
 * Resolves Windows-style paths against real directories. Each test builds a small tree in a
 * temporary directory, appends a Windows spelling to its path and compares the result with the
 * entry on disk. The file system must be case-sensitive, since one test creates two directories
 * that differ only in case.
 */
#include "platform/os/WinPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace win_path_test {

std::wstring Wide(const fs::path& path)
{
    return path.wstring();
}

TEST(WinPath, BackslashesAndLetterCaseReachTheExistingEntry)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "Data" / "Sub");
    tavrotest::WriteFileBytes(dir / "Data" / "Sub" / "var.tc", "x");
    fs::path expected = dir / "Data" / "Sub" / "var.tc";
    for (const wchar_t* winForm : {L"\\Data\\Sub\\var.tc", L"\\data\\SUB\\VAR.TC", L"/data\\sub//var.tc"})
        EXPECT_EQ(os::ResolveWinPath(Wide(dir.Path()) + winForm), expected) << winForm;
}

TEST(WinPath, MissingComponentsKeepTheirSpelling)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "Data");
    // DATA takes the spelling of the existing Data, while New and File.TXT match nothing and come
    // back as typed, with backslashes turned into separators.
    EXPECT_EQ(os::ResolveWinPath(Wide(dir.Path()) + L"\\DATA\\New\\File.TXT"), dir / "Data" / "New" / "File.TXT");
}

TEST(WinPath, ExactSpellingWinsOverOtherCaseVariants)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "Data");
    EXPECT_EQ(os::ResolveWinPath(Wide(dir.Path()) + L"\\data"), dir / "data");
    EXPECT_EQ(os::ResolveWinPath(Wide(dir.Path()) + L"\\Data"), dir / "Data");
    // With no exact match the first by byte order is taken ("Data" < "data").
    EXPECT_EQ(os::ResolveWinPath(Wide(dir.Path()) + L"\\DATA"), dir / "Data");
}

TEST(WinPath, NonAsciiNamesMatch)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "项目" / "Html");
    EXPECT_EQ(os::ResolveWinPath(Wide(dir.Path()) + L"\\项目\\HTML"), dir / "项目" / "Html");
}

}
