// The operations the file pane and the file chooser run on a project's
// folders, on a small disk of the test's own: a step the disk refuses leaves
// the whole tree as it was, byte for byte, and a step that works adds
// exactly what it says.
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "store/SiteFileActions.h"
#include "support/ReadOnlyBind.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace site_file_actions_test {

namespace fs = std::filesystem;

// Kept small so that filling the disk takes little.
constexpr std::size_t kDiskBytes = 256 * 1024;

// Every entry below the root: a folder as "/", a file as its bytes.
using Tree = std::map<std::string, std::string>;

// Keys are paths relative to the root, such as BIN/index.qel, and the map sorts them, so two trees
// compare equal whatever order the disk lists them in.
Tree TreeOf(const fs::path& root)
{
    Tree tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (relative == ".filler")
            continue;
        tree[relative] = entry.is_directory() ? "/" : tavrotest::ReadFileBytes(entry.path());
    }
    return tree;
}

// FullDisk and ReadOnly act on the whole site. HtmlReadOnly blocks only the HTML half, so a step
// that works in both halves fails after its first part is done.
enum class Fault { None, FullDisk, ReadOnly, HtmlReadOnly };

class SiteFileActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the mount nothing is laid out; each test checks the mount itself before it uses
        // the site.
        if (!disk_.IsMounted())
            return;
        fs::create_directories(Site() / "BIN" / "sub");
        fs::create_directories(Site() / "HTML" / "images");
        fs::create_directories(Site() / "HTML" / "sub");
        tavrotest::WriteFileBytes(Site() / "BIN" / "index.qel", "index page");
        tavrotest::WriteFileBytes(Site() / "HTML" / "images" / "logo.png", "old logo");
        // Two of these names are already taken in the site and new.qel is free. Each content names
        // its source, so an overwritten site file would show in the tree.
        for (const char* name : {"new.qel", "index.qel", "notes.txt", "logo.png"})
            tavrotest::WriteFileBytes(outside_ / name, std::string("outside ") + name);
    }

    fs::path Site() const { return disk_.Path() / "site"; }
    static std::wstring W(const fs::path& path) { return os::FromUtf8(path.string()); }
    std::wstring Outside(const char* name) const { return W(outside_ / name); }

    tavrotest::TempDir folder_;
    tavrotest::TempDir outside_;
    // Declared after folder_, whose path it needs. Members are destroyed in reverse order, so the
    // disk goes before the folder it is mounted on.
    tavrotest::SmallDisk disk_{folder_.Path(), kDiskBytes};
};

TEST_F(SiteFileActionsTest, ARefusedStepLeavesTheTreeAsItWasAndADoneOneAddsWhatItSays)
{
    REQUIRE_MOUNTED(disk_);
    // Paths below the site are joined with backslashes, as the actions take them, while the trees
    // use the disk's own separators.
    const std::wstring site = W(Site());
    const std::wstring bin = site + L"\\BIN";
    const std::wstring images = site + L"\\HTML\\images";
    const std::wstring importFailed = L"不能添加“new.qel”到指定的目录中！";
    const std::wstring folderFailed = L"无法创建文件夹！";
    const std::wstring copyFailed = L"移动文件到缓存目录错误！";
    struct Case {
        const char* what;
        Fault fault;
        std::function<SiteFileResult()> run;
        SiteFileOutcome outcome;
        std::wstring message;
        Tree added;  // what a done step adds
    };
    // Every case expects the tree that SetUp made. The folder cases also fix the name rules:
    // spaces around a name are trimmed, and SUB clashes with the existing sub although the case
    // differs. A picture whose name is taken gets a number instead of being refused.
    const Case cases[] = {
        {"page imported", Fault::None, [&] { return ImportPageFile(Outside("new.qel"), bin); }, SiteFileOutcome::Done,
         L"", {{"BIN/new.qel", "outside new.qel"}}},
        {"page name taken", Fault::None, [&] { return ImportPageFile(Outside("index.qel"), bin); },
         SiteFileOutcome::NameTaken, L"文件“index.qel”已经存在，不能添加！", {}},
        {"page from its own folder", Fault::None, [&] { return ImportPageFile(bin + L"\\index.qel", bin); },
         SiteFileOutcome::SameFolder, L"不能选择本文件夹！", {}},
        {"not a page", Fault::None, [&] { return ImportPageFile(Outside("notes.txt"), bin); },
         SiteFileOutcome::NotAPage, L"无效文件", {}},
        {"page onto a full disk", Fault::FullDisk, [&] { return ImportPageFile(Outside("new.qel"), bin); },
         SiteFileOutcome::NotMade, importFailed, {}},
        {"page onto a read-only disk", Fault::ReadOnly, [&] { return ImportPageFile(Outside("new.qel"), bin); },
         SiteFileOutcome::NotMade, importFailed, {}},

        {"folder made with its mirror", Fault::None, [&] { return AddSiteFolder(bin, site, L" news "); },
         SiteFileOutcome::Done, L"", {{"BIN/news", "/"}, {"HTML/news", "/"}}},
        {"folder name taken", Fault::None, [&] { return AddSiteFolder(bin, site, L"SUB"); },
         SiteFileOutcome::NameTaken, L"文件夹已经存在！", {}},
        {"folder name with a colon", Fault::None, [&] { return AddSiteFolder(bin, site, L"a:b"); },
         SiteFileOutcome::BadName, L"请填写有效的文件夹名称，不能包含“\\/:*?\"<>|”", {}},
        // An empty folder takes no room: a full disk still makes it.
        {"folder on a full disk", Fault::FullDisk, [&] { return AddSiteFolder(bin, site, L"news"); },
         SiteFileOutcome::Done, L"", {{"BIN/news", "/"}, {"HTML/news", "/"}}},
        {"folder on a read-only disk", Fault::ReadOnly, [&] { return AddSiteFolder(bin, site, L"news"); },
         SiteFileOutcome::NotMade, folderFailed, {}},
        // The folder under BIN is made, its mirror refused: it goes again.
        {"folder whose mirror is refused", Fault::HtmlReadOnly, [&] { return AddSiteFolder(bin, site, L"news"); },
         SiteFileOutcome::NotMade, folderFailed + site + L"\\HTML\\news", {}},

        {"picture under the next free name", Fault::None, [&] { return CopyIntoSiteFolder(Outside("logo.png"), images); },
         SiteFileOutcome::Done, L"", {{"HTML/images/logo(1).png", "outside logo.png"}}},
        {"picture onto a full disk", Fault::FullDisk,
         [&] { return CopyIntoSiteFolder(Outside("logo.png"), images); }, SiteFileOutcome::NotMade, copyFailed, {}},
        {"picture onto a read-only disk", Fault::ReadOnly,
         [&] { return CopyIntoSiteFolder(Outside("logo.png"), images); }, SiteFileOutcome::NotMade, copyFailed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the fault is set up, while the site is still in its normal state.
        const Tree before = TreeOf(Site());
        // Held in an optional so that the bind can be made for some cases only and ended before
        // the checks.
        std::optional<tavrotest::ReadOnlyBind> readOnly;
        if (c.fault == Fault::FullDisk)
            ASSERT_TRUE(disk_.Fill());
        if (c.fault == Fault::ReadOnly)
            readOnly.emplace(Site());
        // BIN stays writable, so the new folder is made there first and must be taken back when
        // its mirror is refused.
        if (c.fault == Fault::HtmlReadOnly)
            readOnly.emplace(Site() / "HTML");
        if (readOnly)
            REQUIRE_MOUNTED(*readOnly);

        const SiteFileResult result = c.run();
        // Both faults are lifted before the checks, since the cleanup below needs a writable site
        // and the next case needs free room. Removing a filler that was never made does nothing,
        // so this runs for every case.
        readOnly.reset();
        fs::remove(disk_ / ".filler");

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.projectChanged, c.outcome == SiteFileOutcome::Done);
        Tree expected = before;
        // A refused step adds nothing, so the tree must equal the one before. A made folder adds
        // two entries to the seven from SetUp, BIN/news and HTML/news, and a missing mirror or a
        // stray extra file fails the comparison.
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(TreeOf(Site()), expected);
        // Later cases use the same names again: a news folder left behind would make the next one
        // fail as already taken instead of meeting its fault.
        for (const auto& [path, bytes] : c.added)
            fs::remove_all(Site() / path);
    }
}

// The three steps share one tree without cleanup, which works because each makes its entry in a
// different folder.
TEST_F(SiteFileActionsTest, ADoneStepNamesWhatItMade)
{
    REQUIRE_MOUNTED(disk_);
    const std::wstring bin = W(Site() / "BIN");
    const SiteFileResult page = ImportPageFile(Outside("new.qel"), bin + L"\\sub");
    EXPECT_EQ(page.name, L"new.qel");
    EXPECT_EQ(page.path, bin + L"\\sub\\new.qel");
    EXPECT_EQ(page.pageKind, PageType::Normal);
    // Both the name and the path are given in trimmed form, so a caller can use them without
    // trimming the input again.
    const SiteFileResult folder = AddSiteFolder(bin, W(Site()), L" news ");
    EXPECT_EQ(folder.name, L"news");
    EXPECT_EQ(folder.path, bin + L"\\news");
    const SiteFileResult picture = CopyIntoSiteFolder(Outside("logo.png"), W(Site() / "HTML" / "images"));
    EXPECT_EQ(picture.name, L"logo(1).png");
    // A picture is no page, which the result shows with -1 in place of a page type.
    EXPECT_EQ(picture.pageKind, -1);
}

}
