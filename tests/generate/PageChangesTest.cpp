// The page-property changes without a window, on a window-less page of a
// PHP project: what reaches the page file, its built page and the page's
// record, and that a refused or failed move changes nothing.
#include "generate/PageChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "generate/CBuildPage.h"
#include "generate/CPageWrite.h"
#include "generate/CSiteServices.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "support/FailNthFileOp.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace page_changes_test {

namespace fs = std::filesystem;

// Holds one page that lives through the whole test, while SetUp can rebuild the files and the
// project around it. Tests compare the page's record with the disk, since a change must keep the
// two in step.
class PageChangesTest : public ::testing::Test {
public:
    // A PHP project with the page "BIN\news.qel" written and built; a case
    // set up again starts from a fresh BIN folder.
    void SetUp() override
    {
        tavrotest::TestDataFolder();
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_.Path().string());
        model->kind = kProjectPhp;
        // The raw pointer is taken before the move, which leaves model empty. From then on the
        // site services own the project, and project_ is good only until the next
        // SetCurrentProject.
        project_ = model.get();
        SiteServices().SetCurrentProject(std::move(model));
        fs::remove_all(dir_ / "BIN");
        fs::create_directories(dir_ / "BIN");
        // The page survives a repeated SetUp, so the fields that a rename relies on are set again
        // here. SavePage writes to filePath, which therefore has to come first.
        CPageData& data = Data();
        data.filePath = project_->folder + L"\\BIN\\news.qel";
        data.name = L"news";
        data.pageType = PageType::Normal;
        data.title = L"新闻";
        ASSERT_TRUE(CPageLoader(&page_).SavePage());
        const fs::path built = Built(L"news.qel");
        fs::create_directories(built.parent_path());
        // A built page is just these fixed bytes. Finding them under another name later proves
        // that the file was moved and not built anew.
        tavrotest::WriteFileBytes(built, "<html></html>");
    }
    void TearDown() override { SiteServices().SetCurrentProject(nullptr); }

    CPageData& Data() { return *page_.GetDocument().GetPageData(); }
    fs::path File(const std::string& name) const { return dir_ / "BIN" / name; }
    fs::path Built(const std::wstring& name) const
    {
        return os::ResolveWinPath(CPageWrite::GetOutputPath(project_->folder, name, PageType::Normal, project_->kind));
    }

    // What a change may touch.
    struct State {
        std::wstring path;
        std::wstring name;
        std::wstring title;
        std::string file;
        bool built;
        bool operator==(const State&) const = default;
    };
    // Reads through the record: the file at its current path and the built page under its current
    // name. A record that moved without its file would thus show up as a difference.
    State Snapshot()
    {
        const fs::path file = os::ResolveWinPath(Data().filePath);
        return {Data().filePath, Data().name, Data().title, tavrotest::ReadFileBytes(file),
                fs::exists(Built(Data().name + L".qel"))};
    }

    // Declared first and so destroyed last, after the page and the prompts that may still use the
    // folder.
    tavrotest::TempDir dir_;
    CProjectModel* project_ = nullptr;
    CBuildPage page_;
    tavrotest::ScriptedPrompts prompts_;
};

// Differs from what SetUp stores, so a title that slips through a refused change is seen. The two
// flags arrive in the record as 1 in outputScript and positionElements.
const PageProperties kChanged{L"头条", true, true};

TEST_F(PageChangesTest, APageTakesItsPropertiesAndANewNameMovesItsFileAndItsBuiltPage)
{
    const std::string before = tavrotest::ReadFileBytes(File("news.qel"));
    ASSERT_EQ(ChangePageProperties(page_, kChanged).outcome, PageChangeOutcome::Saved);
    EXPECT_EQ(Data().title, L"头条");
    EXPECT_EQ(Data().outputScript, 1);
    EXPECT_EQ(Data().positionElements, 1);
    EXPECT_NE(tavrotest::ReadFileBytes(File("news.qel")), before);

    // The new name is passed with its extension, but the record keeps only top. The properties
    // given here replace those saved a moment before, so one call both moves and saves.
    const PageChangeResult renamed = RenamePage(page_, project_, L"top.qel", {L"要闻", false, false});
    EXPECT_EQ(renamed.outcome, PageChangeOutcome::Saved);
    EXPECT_EQ(renamed.message, L"");
    EXPECT_EQ(Data().filePath, project_->folder + L"\\BIN\\top.qel");
    EXPECT_EQ(Data().name, L"top");
    EXPECT_EQ(Data().title, L"要闻");
    EXPECT_FALSE(fs::exists(File("news.qel")));
    EXPECT_TRUE(fs::exists(File("top.qel")));
    EXPECT_FALSE(fs::exists(Built(L"news.qel")));
    EXPECT_EQ(tavrotest::ReadFileBytes(Built(L"top.qel")), "<html></html>");
}

TEST_F(PageChangesTest, ARenameThatCannotMoveThePageFileChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(PageChangesTest&)> arrange;
        // Counts from 1: with 1 the very first rename fails, which is the move of the page file.
        int failedRename;  // 0: none
        PageChangeOutcome outcome;
        std::wstring message;
    };
    // In the first row Top.qel is on disk and top.qel is asked for, so a comparison that minds
    // letter case would miss the clash. In the second row the name is free and only the move
    // itself fails.
    const Case cases[] = {
        {"the name is taken in another letter case",
         [](PageChangesTest& t) { tavrotest::WriteFileBytes(t.File("Top.qel"), "other"); }, 0,
         PageChangeOutcome::NameTaken, L"文件已经存在"},
        {"the disk refuses the move", [](PageChangesTest&) {}, 1, PageChangeOutcome::NotMoved, L"无法重命名文件："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, but the first row leaves Top.qel in BIN.
        // Without a fresh folder the second row would end as NameTaken before it reached a rename.
        SetUp();
        c.arrange(*this);
        const State before = Snapshot();
        PageChangeResult result;
        {
            // The inner scope ends the injected failure right after the call, so the checks below
            // work with an undisturbed disk.
            std::optional<recordtest::FailNthFileOp> fail;
            if (c.failedRename)
                fail.emplace(os::FileOp::Rename, c.failedRename);
            result = RenamePage(page_, project_, L"top.qel", kChanged);
        }
        EXPECT_EQ(result.outcome, c.outcome);
        // Only the start is compared, as a message may go on after the colon with details of the
        // failed move.
        EXPECT_EQ(result.message.substr(0, c.message.size()), c.message);
        EXPECT_TRUE(Snapshot() == before);
        // The snapshot looks only where the record points, so a stray top.qel needs its own check.
        EXPECT_FALSE(fs::exists(File("top.qel")));
    }
}

TEST_F(PageChangesTest, ABuiltPageThatCannotMoveIsToldAndThePageIsStillRenamed)
{
    // The first rename moves the page file, the second the built page.
    recordtest::FailNthFileOp fail(os::FileOp::Rename, 2);
    // The page file has already moved when the built page fails, so the outcome is still Saved and
    // the new title is kept. The message alone tells of the built page, which stays under its old
    // name; a caller has to look at both.
    const PageChangeResult result = RenamePage(page_, project_, L"top.qel", kChanged);
    EXPECT_EQ(result.outcome, PageChangeOutcome::Saved);
    EXPECT_EQ(result.message.rfind(L"无法重命名生成的页面：", 0), 0u) << os::ToUtf8(result.message);
    EXPECT_TRUE(fs::exists(File("top.qel")));
    EXPECT_TRUE(fs::exists(Built(L"news.qel")));
    EXPECT_EQ(Data().title, L"头条");
}

}
