/*
 * Checks how a path written with backslashes and any letter case is turned into the path of an
 * existing entry. The tests build real folders in a temporary directory and append the odd
 * spelling to its path.
 */
#include "platform/os/SpecPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const fs::path& path)
{
    return path.wstring();
}

}

TEST(SpecPath, BackslashesAndLetterCaseReachTheExistingEntry)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "Data" / "Sub");
    tavrotest::WriteFileBytes(dir / "Data" / "Sub" / "var.tc", "x");
    fs::path expected = dir / "Data" / "Sub" / "var.tc";
    // The last spelling also mixes both kinds of slash and doubles one, which must not add an
    // empty component.
    for (const wchar_t* spec : {L"\\Data\\Sub\\var.tc", L"\\data\\SUB\\VAR.TC", L"/data\\sub//var.tc"})
        EXPECT_EQ(os::ResolveSpecPath(Wide(dir.Path()) + spec), expected) << spec;
}

TEST(SpecPath, MissingComponentsKeepTheirSpelling)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "Data");
    // DATA is found as Data; from the first missing component on, nothing on disk can correct the
    // case, so New and File.TXT stay as written.
    EXPECT_EQ(os::ResolveSpecPath(Wide(dir.Path()) + L"\\DATA\\New\\File.TXT"), dir / "Data" / "New" / "File.TXT");
}

TEST(SpecPath, ExactSpellingWinsOverOtherCaseVariants)
{
    tavrotest::TempDir dir;
    // The two names differ only in case, so this test needs a file system that tells them apart.
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "Data");
    EXPECT_EQ(os::ResolveSpecPath(Wide(dir.Path()) + L"\\data"), dir / "data");
    EXPECT_EQ(os::ResolveSpecPath(Wide(dir.Path()) + L"\\Data"), dir / "Data");
    // With no exact match the first by byte order is taken ("Data" < "data").
    EXPECT_EQ(os::ResolveSpecPath(Wide(dir.Path()) + L"\\DATA"), dir / "Data");
}

TEST(SpecPath, NonAsciiNamesMatch)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "项目" / "Html");
    EXPECT_EQ(os::ResolveSpecPath(Wide(dir.Path()) + L"\\项目\\HTML"), dir / "项目" / "Html");
}
