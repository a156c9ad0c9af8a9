/*
 * Checks the helpers that split and join Windows-style paths, and those that create, copy, delete,
 * rename and list folders. The first two tests compare strings only; the others build a real tree
 * in a temporary folder, act on it through backslash paths, and inspect the result with the
 * standard library. Two themes recur: names match regardless of case, and symbolic links are
 * handled as entries of their own, not followed.
 */
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace path_helpers_test {

std::wstring WinForm(const fs::path& path)
{
    return os::FromUtf8(path.string());
}

TEST(PathHelpers, TakingPathsApart)
{
    EXPECT_EQ(GetParentFolder(L"C:/site//pages/a.qel"), L"C:\\site\\pages");
    // A bare name has no folder part and comes back unchanged.
    EXPECT_EQ(GetParentFolder(L"a.qel"), L"a.qel");
    EXPECT_EQ(GetFileNameOfPath(L"C:\\x\\y.png"), L"y.png");
    EXPECT_EQ(GetFileNameOfPath(L"C:/x//y.png"), L"y.png");
    EXPECT_EQ(GetFileNameOfPath(L"y.png"), L"y.png");
    // The separator goes between parts without a look at what they end in, so "b\" yields a double
    // one.
    EXPECT_EQ(JoinPath({L"a", L"b\\", L"c"}), L"a\\b\\\\c");
    EXPECT_EQ(JoinPath({L"only"}), L"only");
    EXPECT_EQ(ToForwardSlashes(L"a\\b\\c"), L"a/b/c");
    EXPECT_TRUE(IsPageFileName(L"Home.QEL"));
    EXPECT_TRUE(IsPageFileName(L"m.mqel"));
    EXPECT_TRUE(IsPageFileName(L"t.Tqel"));
    EXPECT_FALSE(IsPageFileName(L"home.qel.bak"));
    EXPECT_EQ(GetPluginPngPath(L"P", L"x.tqel"), L"P\\BIN\\x.png");
    EXPECT_EQ(GetPluginPngPath(L"P", L"abc"), L"P\\BIN\\png");
}

TEST(PathHelpers, AppFilePathStripsBlanksAndSeparators)
{
    // The program folder comes from this variable for the length of the test, and its own slashes
    // are kept as given.
    tavrotest::ScopedEnv program("TAVRO_PROGRAM_DIR", "/opt/tavro");
    EXPECT_EQ(GetAppFilePath(L" \\data\\base.css"), L"/opt/tavro\\data\\base.css");
    EXPECT_EQ(GetAppFilePath(L"//plugins//"), L"/opt/tavro\\plugins");
    EXPECT_EQ(GetPluginImagePath(L"系统", L"menu.tqel"), L"/opt/tavro\\plugins\\系统\\menu.png");
}

TEST(PathHelpers, EnsureFolderMakesOneLevelOnly)
{
    tavrotest::TempDir dir;
    std::wstring base = WinForm(dir.Path());
    EXPECT_TRUE(EnsureFolder(base + L"\\A"));
    EXPECT_TRUE(EnsureFolder(base + L"\\a"));  // the same folder
    // Folder x does not exist, so y cannot be made: EnsureFolder adds just the last level.
    // EnsureFolderPath below creates the whole chain, splitting at either slash and trimming the
    // blanks around App_Data.
    EXPECT_FALSE(EnsureFolder(base + L"\\x\\y"));
    EXPECT_FALSE(EnsureParentFolder(base + L"\\x\\y\\file.txt"));
    EnsureFolderPath(base, L"html/ App_Data \\VersionSQL");
    EXPECT_TRUE(fs::is_directory(dir / "html" / "App_Data" / "VersionSQL"));
    EXPECT_TRUE(EnsureParentFolder(base + L"\\HTML\\app_data\\v.txt"));
}

TEST(PathHelpers, CopyFolderCopiesTreesAndKeepsLinksAsLinks)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "src" / "sub");
    fs::create_directories(dir / "outside");
    tavrotest::WriteFileBytes(dir / "src" / "a.txt", "a");
    tavrotest::WriteFileBytes(dir / "src" / "sub" / "b.txt", "b");
    // Following this link would copy the contents of outside into dst; the copy must instead be a
    // link with the same target.
    fs::create_directory_symlink(dir / "outside", dir / "src" / "link");
    fs::create_directories(dir / "dst");
    tavrotest::WriteFileBytes(dir / "dst" / "a.txt", "old");

    ASSERT_TRUE(CopyFolder(WinForm(dir / "src"), WinForm(dir / "dst")));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "dst" / "a.txt"), "a");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "dst" / "sub" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(dir / "dst" / "link"));
    EXPECT_EQ(fs::read_symlink(dir / "dst" / "link"), dir / "outside");
}

TEST(PathHelpers, CopyFolderRefusals)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "src");
    tavrotest::WriteFileBytes(dir / "src" / "a.txt", "a");
    EXPECT_FALSE(CopyFolder(WinForm(dir / "src"), WinForm(dir / "missing" / "dst")));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(CopyFolder(WinForm(dir / "nothing"), WinForm(dir / "dst")));
    // A target inside the source would be met again by the copy itself, so it is refused before
    // inner is created.
    EXPECT_FALSE(CopyFolder(WinForm(dir / "src"), WinForm(dir / "src" / "inner")));
    EXPECT_FALSE(fs::exists(dir / "src" / "inner"));
}

TEST(PathHelpers, DeleteFolderLeavesTheTargetsOfLinksAlone)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "outside");
    tavrotest::WriteFileBytes(dir / "outside" / "keep.txt", "keep");
    fs::create_directories(dir / "Project" / "cache");
    // The link sits a level down, so the deletion must spot links while descending: it removes the
    // link and leaves keep.txt behind it.
    fs::create_directory_symlink(dir / "outside", dir / "Project" / "cache" / "escape");
    DeleteFolder(WinForm(dir.Path()) + L"\\project");
    EXPECT_FALSE(fs::exists(dir / "Project"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "outside" / "keep.txt"), "keep");
}

TEST(PathHelpers, RenamePath)
{
    tavrotest::TempDir dir;
    std::wstring base = WinForm(dir.Path());
    fs::create_directories(dir / "Pages");
    tavrotest::WriteFileBytes(dir / "Pages" / "a.qel", "a");
    tavrotest::WriteFileBytes(dir / "Pages" / "b.qel", "b");
    EXPECT_FALSE(RenamePath(base + L"\\Pages\\none.qel", base + L"\\Pages\\c.qel"));
    EXPECT_FALSE(RenamePath(base + L"\\pages\\a.qel", base + L"\\PAGES\\B.QEL"));  // would replace b.qel
    // A change of case alone is allowed, although the new name already matches the file being
    // renamed; on the line before, the match is a different file, so the call fails.
    EXPECT_TRUE(RenamePath(base + L"\\pages\\a.qel", base + L"\\pages\\A.qel"));
    EXPECT_TRUE(fs::exists(dir / "Pages" / "A.qel"));
    EXPECT_TRUE(RenamePath(base + L"\\pages", base + L"\\Site"));
    EXPECT_TRUE(fs::exists(dir / "Site" / "b.qel"));
}

TEST(PathHelpers, ListingFolders)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "Sub" / "Deep");
    tavrotest::WriteFileBytes(dir / " Index.QEL", "x");
    tavrotest::WriteFileBytes(dir / "Sub" / "p.qel", "x");
    fs::create_directory_symlink(dir / "Sub", dir / "Link");
    std::wstring base = WinForm(dir.Path());

    // ListFolder looks at one level and returns names trimmed and in lower case, so " Index.QEL"
    // becomes index.qel. The link counts as a non-folder even though it points to one.
    EXPECT_EQ(ListFolder(base, true), (std::set<std::wstring>{L"sub"}));
    EXPECT_EQ(ListFolder(base, false), (std::set<std::wstring>{L"index.qel", L"link"}));

    std::vector<FolderEntryInfo> entries;
    // With true the walk goes into sub-folders and keeps names as stored, including the leading
    // blank. Link is listed but not entered, so no path below it appears.
    EnumFolderEntries(base, entries, true);
    std::set<std::wstring> paths;
    for (const auto& entry : entries)
        paths.insert(entry.fullPath);
    EXPECT_EQ(paths, (std::set<std::wstring>{base + L"\\ Index.QEL", base + L"\\Sub", base + L"\\Sub\\Deep",
                                             base + L"\\Sub\\p.qel", base + L"\\Link"}));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == L"Sub") {
            // depth first: the sub-folder's entries follow it directly
            ASSERT_LE(i + 2, entries.size() - 1);
            // Passing the expected folder through GetParentFolder too gives both sides the same
            // slashes, as base may hold forward ones.
            std::wstring sub = GetParentFolder(base + L"\\Sub\\x");
            EXPECT_EQ(GetParentFolder(entries[i + 1].fullPath), sub);
            EXPECT_EQ(GetParentFolder(entries[i + 2].fullPath), sub);
        }
        if (entries[i].name == L"Link")
            EXPECT_TRUE(entries[i].isLink && !entries[i].isFolder);
    }
}

}
