#include "platform/os/FolderListing.h"
#include "platform/os/WinPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace folder_listing_test {

std::optional<std::string> Find(os::FolderListing& listing, const fs::path& folder, const char* name)
{
    return listing.FindNoCase(folder.string(), name);
}

// Once a folder is listed, what changes in it afterwards (the run's own
// files, files from elsewhere, names the run will give) is what the next
// lookup sees.
TEST(FolderListing, FollowsTheFolderAsEntriesComeAndGo)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "Index.html", "x");
    os::FolderListing listing;
    EXPECT_EQ(Find(listing, dir.Path(), "INDEX.HTML"), "Index.html");
    EXPECT_EQ(Find(listing, dir.Path(), "about.html"), std::nullopt);

    tavrotest::WriteFileBytes(dir / "About.html", "x");
    EXPECT_EQ(Find(listing, dir.Path(), "about.html"), "About.html");
    fs::rename(dir / "Index.html", dir / "INDEX.html");
    EXPECT_EQ(Find(listing, dir.Path(), "index.html"), "INDEX.html");
    fs::remove(dir / "About.html");
    EXPECT_EQ(Find(listing, dir.Path(), "about.html"), std::nullopt);
    fs::create_directory(dir / "News");
    EXPECT_EQ(Find(listing, dir.Path(), "news"), "News");

    // A name the run will give counts before the file is there, and stays
    // when a file of another spelling comes and goes.
    listing.Add(dir / "Page.html");
    EXPECT_EQ(Find(listing, dir.Path(), "PAGE.HTML"), "Page.html");
    tavrotest::WriteFileBytes(dir / "page.html", "x");
    fs::remove(dir / "page.html");
    EXPECT_EQ(Find(listing, dir.Path(), "page.html"), "Page.html");
}

TEST(FolderListing, TheFirstSpellingByByteOrderWins)
{
    tavrotest::TempDir dir;
    tavrotest::WriteFileBytes(dir / "data", "x");
    os::FolderListing listing;
    listing.Add(dir / "dATA");
    EXPECT_EQ(Find(listing, dir.Path(), "DATA"), "dATA");
    tavrotest::WriteFileBytes(dir / "Data", "x");
    EXPECT_EQ(Find(listing, dir.Path(), "DATA"), "Data");
}

// A folder removed and made again, or renamed away, is not answered from
// the listing of the folder that was there.
TEST(FolderListing, AFolderReplacedUnderItsPathIsReadAfresh)
{
    tavrotest::TempDir dir;
    const fs::path folder = dir / "html";
    fs::create_directory(folder);
    tavrotest::WriteFileBytes(folder / "Old.html", "x");
    os::FolderListing listing;
    EXPECT_EQ(Find(listing, folder, "old.html"), "Old.html");
    listing.Add(folder / "Pending.html");

    fs::rename(folder, dir / "html.old");
    fs::create_directory(folder);
    tavrotest::WriteFileBytes(folder / "New.html", "x");
    EXPECT_EQ(Find(listing, folder, "old.html"), std::nullopt);
    EXPECT_EQ(Find(listing, folder, "pending.html"), std::nullopt);
    EXPECT_EQ(Find(listing, folder, "new.html"), "New.html");

    fs::remove_all(folder);
    EXPECT_EQ(Find(listing, folder, "new.html"), std::nullopt);
}

// Through ResolveWinPath: each component found under its own case, the
// new components kept as written.
TEST(FolderListing, ResolvesWinPathsAsWithoutIt)
{
    tavrotest::TempDir dir;
    fs::create_directories(dir / "项目" / "Html");
    tavrotest::WriteFileBytes(dir / "项目" / "Html" / "A.html", "x");
    os::FolderListing listing;
    for (const wchar_t* winForm : {L"\\项目\\HTML\\a.HTML", L"\\项目\\html\\B.html", L"\\项目\\Css\\c.css"}) {
        const std::wstring path = dir.Path().wstring() + winForm;
        EXPECT_EQ(os::ResolveWinPath(path, listing), os::ResolveWinPath(path));
    }
    listing.Add(dir / "项目" / "Html" / "B.html");
    EXPECT_EQ(os::ResolveWinPath(dir.Path().wstring() + L"\\项目\\HTML\\b.HTML", listing),
              dir / "项目" / "Html" / "B.html");
}

}
