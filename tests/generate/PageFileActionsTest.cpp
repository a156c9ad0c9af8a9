// The file pane's delete and remove without a window, on a PHP project with
// pages, templates, a source-page mark and built pages: what leaves the
// disk and the project, and that a step that fails leaves both as they were.
#include "generate/PageFileActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "generate/CPageWrite.h"
#include "generate/CSiteServices.h"
#include "model/CPageData.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "support/FailNthFileOp.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace page_file_actions_test {

namespace fs = std::filesystem;

// The program's "\\"-separated path as the disk names it, whether it exists
// or not.
fs::path OnDisk(std::wstring path)
{
    // Only the separators and the encoding change: news\list.qel becomes news/list.qel. The disk
    // is not asked, so the result also serves for files that should be gone.
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return fs::path(os::ToUtf8(path));
}

// Makes the parent folders first, so a page in news needs no preparation.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    tavrotest::WriteFileBytes(path, bytes);
}

// BIN holds a.qel (a source page), t.tqel with its preview, and the folder
// news with list.qel and the template item.tqel with its preview; each page
// has its built page. The project file is written.
class World {
public:
    // project_ has to be set before AddPage, because Bin and Built take the folder and the kind
    // from it. The save comes last, so the file on disk holds the templates and the mark from
    // which each test starts.
    World()
    {
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_.Path().string());
        // Lies in the same folder as BIN, so Snapshot takes in its bytes with all the others.
        model->projectFilePath = model->folder + L"\\site.tpro";
        model->kind = kProjectPhp;
        model->detailPages = {L"a.qel"};
        project_ = model.get();
        SiteServices().SetCurrentProject(std::move(model));
        for (const wchar_t* page : {L"a.qel", L"t.tqel", L"news\\list.qel", L"news\\item.tqel"})
            AddPage(page);
        for (const wchar_t* preview : {L"t.png", L"news\\item.png"})
            WriteFile(Bin(preview), "png");
        for (const wchar_t* key : {L"t.tqel", L"news\\item.tqel"})
            project_->SetTemplate(key, std::make_unique<CTemplateRecord>());
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and can't be
        // used in a constructor.
        EXPECT_TRUE(project_->Save());
    }
    // Lets go of the project before dir_, a member, is destroyed after this body.
    ~World() { SiteServices().SetCurrentProject(nullptr); }

    CProjectModel& Project() { return *project_; }
    // The program's form of the path, with backslashes, as entries and results carry it. Bin gives
    // the same place in the disk's form, for the checks on files.
    std::wstring BinPath(const std::wstring& relative) const { return project_->folder + L"\\BIN\\" + relative; }
    fs::path Bin(const std::wstring& relative) const { return OnDisk(BinPath(relative)); }
    fs::path Built(const std::wstring& relative) const
    {
        // The page kind is taken from the file name, so a .qel page and a .tqel template can each
        // be asked for by relative path alone.
        return OnDisk(CPageWrite::GetOutputPath(project_->folder, relative, PageKindOfPath(relative), project_->kind));
    }
    void AddPage(const std::wstring& relative)
    {
        WriteFile(Bin(relative), "page");
        WriteFile(Built(relative), "built");
    }
    // A page file that cannot be deleted: a folder with something in it.
    void AddStuckPage(const std::wstring& relative)
    {
        WriteFile(Bin(relative) / "inside", "x");
    }
    fs::path OutputFolder(const std::wstring& relative) const
    {
        return OnDisk(project_->MakeHtmlPath(relative));
    }
    std::string ProjectFile() const { return tavrotest::ReadFileBytes(dir_ / "site.tpro"); }
    // An entry carries the full path, the path below BIN and whether it is a folder. The last flag
    // is all that tells Page from Folder.
    PageFileEntry Page(const std::wstring& relative) const { return {BinPath(relative), relative, false}; }
    PageFileEntry Folder(const std::wstring& relative) const { return {BinPath(relative), relative, true}; }

    // What an action may change.
    struct State {
        // Holds regular files only, so an empty folder that comes or goes is not noticed. The key
        // is the path below the project folder, and a leftover temporary file would count as a
        // difference.
        std::map<std::string, std::string> files;  // every file below the project folder
        std::set<std::wstring> templates;
        std::set<std::wstring> marks;
        bool operator==(const State&) const = default;
    };
    State Snapshot() const
    {
        State state;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.Path()))
            if (entry.is_regular_file())
                state.files[fs::relative(entry.path(), dir_.Path()).string()] = tavrotest::ReadFileBytes(entry.path());
        // Only the keys are compared; a changed record under the same key would not show.
        for (const auto& [key, record] : project_->GetTemplates())
            state.templates.insert(key);
        state.marks = project_->detailPages;
        return state;
    }
    // Reads the project file into a separate model, so the marks come from the disk and not from
    // the project in memory. The two could differ if a change was made but not written, or written
    // and then undone only in memory.
    std::set<std::wstring> MarksReadBack() const
    {
        CProjectModel readBack;
        readBack.projectFilePath = project_->projectFilePath;
        EXPECT_TRUE(CProjectLoader().ReadProject(readBack, project_->folder));
        return readBack.detailPages;
    }
    std::vector<std::wstring> Paths(const std::vector<std::wstring>& relatives) const
    {
        // Keeps the order of the list, because takenPages is compared as a vector.
        std::vector<std::wstring> paths;
        for (const std::wstring& relative : relatives)
            paths.push_back(BinPath(relative));
        return paths;
    }

private:
    tavrotest::TempDir dir_;
    CProjectModel* project_ = nullptr;
};

// Only the prompts are shared by a test's table rows. Each row makes its own World, so files and
// marks never carry over from one row to the next.
class PageFileActionsTest : public ::testing::Test {
protected:
    void SetUp() override { tavrotest::TestDataFolder(); }

    tavrotest::ScriptedPrompts prompts_;
};

using Entries = std::function<std::vector<PageFileEntry>(const World&)>;

TEST_F(PageFileActionsTest, TakenFilesLeaveTheDiskAndTheProjectWhichIsWrittenFirst)
{
    // A folder goes in with its pages as entries of their own, and it comes after them: it can
    // only be deleted once they are out.
    const Entries newsFolder = [](const World& w) {
        return std::vector<PageFileEntry>{w.Page(L"news\\list.qel"), w.Page(L"news\\item.tqel"), w.Folder(L"news")};
    };
    struct Case {
        const char* what;
        std::function<void(World&)> arrange;
        Entries entries;
        PageFileMode mode;
        // Written relative to BIN here and turned into full paths for the comparison. The dropped
        // templates stay relative, since that is their key in the project.
        std::vector<std::wstring> takenPages;
        std::vector<std::wstring> droppedTemplates;
        std::vector<std::wstring> gone;     // below BIN; a page's built page goes too
        std::vector<std::wstring> present;  // below BIN
        std::set<std::wstring> templatesLeft;
        std::set<std::wstring> marksLeft;
        bool projectWritten;
        // Only the row that deletes the whole folder sets this to false; the others keep the
        // default.
        bool newsOutputStays = true;
    };
    const auto nothing = [](World&) {};
    // In the second row a.qel.exclude is taken by an old file, so the page moves to
    // a.qel.1.exclude and both must be there. Removing a folder renames its pages in place and
    // keeps the folder, while deleting it takes the output folder too. The mark on a.qel goes only
    // when a.qel itself does. In the last row nothing was on disk, so no page counts as taken and
    // the project file isn't rewritten, yet the outcome is Done.
    const Case cases[] = {
        {"delete a source page and a template with its preview", nothing,
         [](const World& w) { return std::vector<PageFileEntry>{w.Page(L"a.qel"), w.Page(L"t.tqel")}; },
         PageFileMode::Delete, {L"a.qel", L"t.tqel"}, {L"t.tqel"}, {L"a.qel", L"t.tqel", L"t.png"}, {L"news\\item.png"},
         {L"news\\item.tqel"}, {}, true},
        {"remove a page whose excluded name is taken",
         [](World& w) { tavrotest::WriteFileBytes(w.Bin(L"a.qel.exclude"), "old"); },
         [](const World& w) { return std::vector<PageFileEntry>{w.Page(L"a.qel")}; }, PageFileMode::Remove, {L"a.qel"},
         {}, {L"a.qel"}, {L"a.qel.exclude", L"a.qel.1.exclude"}, {L"t.tqel", L"news\\item.tqel"}, {}, true},
        {"delete a folder with its output folder", nothing, newsFolder, PageFileMode::Delete,
         {L"news\\list.qel", L"news\\item.tqel"}, {L"news\\item.tqel"}, {L"news"}, {L"t.tqel"}, {L"t.tqel"}, {L"a.qel"}, true, false},
        {"remove a folder: it stays with its output folder", nothing, newsFolder, PageFileMode::Remove,
         {L"news\\list.qel", L"news\\item.tqel"}, {L"news\\item.tqel"}, {L"news\\list.qel", L"news\\item.tqel"},
         {L"news\\list.qel.exclude", L"news\\item.tqel.exclude"}, {L"t.tqel"}, {L"a.qel"}, true},
        {"a file already gone is only taken off the list", nothing,
         [](const World& w) { return std::vector<PageFileEntry>{w.Page(L"gone.qel")}; }, PageFileMode::Delete, {}, {},
         {}, {L"a.qel"}, {L"t.tqel", L"news\\item.tqel"}, {L"a.qel"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        c.arrange(world);
        // Taken after arrange, so only what the action writes can make a difference.
        const std::string fileBefore = world.ProjectFile();
        const PageFileResult result = TakePageFiles(&world.Project(), c.entries(world), c.mode);
        EXPECT_EQ(result.outcome, PageFileOutcome::Done);
        EXPECT_EQ(result.message, L"");
        EXPECT_TRUE(result.kept.empty());
        EXPECT_EQ(result.takenPages, world.Paths(c.takenPages));
        EXPECT_EQ(result.droppedTemplates, c.droppedTemplates);
        for (const std::wstring& gone : c.gone) {
            EXPECT_FALSE(fs::exists(world.Bin(gone))) << os::ToUtf8(gone);
            // Previews and folders are in the list too, but they have no built page to look for.
            if (IsPageFileName(gone))
                EXPECT_FALSE(fs::exists(world.Built(gone))) << os::ToUtf8(gone);
        }
        EXPECT_EQ(fs::exists(world.OutputFolder(L"news")), c.newsOutputStays);
        for (const std::wstring& present : c.present)
            EXPECT_TRUE(fs::exists(world.Bin(present))) << os::ToUtf8(present);
        const World::State after = world.Snapshot();
        EXPECT_EQ(after.templates, c.templatesLeft);
        EXPECT_EQ(after.marks, c.marksLeft);
        // The mark must be gone from memory and from the file alike; the check before this one
        // sees only the project in memory.
        EXPECT_EQ(world.MarksReadBack(), c.marksLeft);
        // Compares bytes, so it tells whether the content changed, not whether a write took place.
        EXPECT_EQ(world.ProjectFile() != fileBefore, c.projectWritten);
    }
    EXPECT_TRUE(prompts_.Texts().empty());
}

TEST_F(PageFileActionsTest, AStepThatFailsLeavesTheFilesAndTheProjectAsTheyWere)
{
    struct Case {
        const char* what;
        std::function<void(World&)> arrange;
        std::wstring page;
        PageFileMode mode;
        // Empty where the disk itself refuses, as with the stuck page; otherwise the nth operation
        // of this kind fails, counted from 1.
        std::optional<os::FileOp> failing;
        int nth;
        PageFileOutcome outcome;
        std::wstring told;  // the action's message, before the page's path
    };
    const auto nothing = [](World&) {};
    // Gives the stuck page both a template record and a mark, so that a failed delete has both to
    // put back. The save makes the file agree with memory before the snapshot is taken.
    const auto stuckTemplate = [](World& w) {
        w.AddStuckPage(L"stuck.tqel");
        w.Project().SetTemplate(L"stuck.tqel", std::make_unique<CTemplateRecord>());
        w.Project().detailPages.insert(L"stuck.tqel");
        ASSERT_TRUE(w.Project().Save());
    };
    // The rename numbers show the order of work: rename 1 puts the project file into place and
    // rename 2 moves the page aside. When the second fails, the project on disk has already lost
    // the template t.tqel, so it must be written back. The delete of stuck.tqel fails at the same
    // stage, but on a real folder with content.
    const Case cases[] = {
        {"delete: the project cannot be written", nothing, L"t.tqel", PageFileMode::Delete, os::FileOp::Write, 1,
         PageFileOutcome::ProjectNotSaved, L""},
        {"remove: the project cannot be moved into place", nothing, L"a.qel", PageFileMode::Remove, os::FileOp::Rename,
         1, PageFileOutcome::ProjectNotSaved, L""},
        {"remove: the page cannot be renamed aside", nothing, L"t.tqel", PageFileMode::Remove, os::FileOp::Rename, 2,
         PageFileOutcome::NotAllTaken, L"无法移除文件："},
        {"delete: the page cannot be deleted", stuckTemplate, L"stuck.tqel", PageFileMode::Delete, std::nullopt, 0,
         PageFileOutcome::NotAllTaken, L"无法删除文件："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        c.arrange(world);
        const World::State before = world.Snapshot();
        // The prompts add up over the rows, so each row counts from where the last one ended.
        const std::size_t told = prompts_.Texts().size();
        PageFileResult result;
        {
            // Ends before the checks: the injected failure must not touch the reading back of the
            // project.
            std::optional<recordtest::FailNthFileOp> failing;
            if (c.failing)
                failing.emplace(*c.failing, c.nth);
            result = TakePageFiles(&world.Project(), {world.Page(c.page)}, c.mode);
        }
        EXPECT_EQ(result.outcome, c.outcome);
        const std::wstring path = world.BinPath(c.page);
        EXPECT_EQ(result.message, c.told.empty() ? L"" : c.told + PathForDisplay(path));
        EXPECT_TRUE(result.takenPages.empty());
        EXPECT_TRUE(result.droppedTemplates.empty());
        // Covers the page, its preview and built page, the template keys, the marks and the bytes
        // of the project file, so a project that was written and then restored must come out
        // identical.
        EXPECT_TRUE(world.Snapshot() == before);
        EXPECT_EQ(world.MarksReadBack(), before.marks);
        // The kept paths are checked only when the files were tried; for a project that wasn't
        // saved this test says nothing about them.
        if (c.outcome == PageFileOutcome::NotAllTaken)
            EXPECT_EQ(result.kept, std::set<std::wstring>{path});
        // A failed project write has told the user itself.
        EXPECT_EQ(prompts_.Texts().size(), told + (c.outcome == PageFileOutcome::ProjectNotSaved ? 1u : 0u));
    }
}

// One failure among several entries does not undo the rest: pages already taken stay gone, and
// only the stuck one and what depends on it remain.
TEST_F(PageFileActionsTest, AFolderKeepsWhatCouldNotGoAndTheRestLeaves)
{
    World world;
    // Passed below as a page although it is a folder on disk, which is what makes its delete fail.
    world.AddStuckPage(L"news\\stuck.qel");
    const PageFileResult result = TakePageFiles(
        &world.Project(),
        {world.Page(L"news\\list.qel"), world.Page(L"news\\item.tqel"), world.Page(L"news\\stuck.qel"),
         world.Folder(L"news")},
        PageFileMode::Delete);
    EXPECT_EQ(result.outcome, PageFileOutcome::NotAllTaken);
    // Only the file that failed is named; its folder stays because of it.
    EXPECT_EQ(result.message, L"无法删除文件：" + PathForDisplay(world.BinPath(L"news\\stuck.qel")));
    // A caller learns of both from kept, though the message names only the file.
    EXPECT_EQ(result.kept, (std::set<std::wstring>{world.BinPath(L"news"), world.BinPath(L"news\\stuck.qel")}));
    EXPECT_EQ(result.takenPages, world.Paths({L"news\\list.qel", L"news\\item.tqel"}));
    // The stuck page has no template record, so only item.tqel is dropped, and its preview goes
    // with it.
    EXPECT_EQ(result.droppedTemplates, std::vector<std::wstring>{L"news\\item.tqel"});
    EXPECT_FALSE(fs::exists(world.Bin(L"news\\list.qel")));
    EXPECT_FALSE(fs::exists(world.Bin(L"news\\item.png")));
    EXPECT_TRUE(fs::exists(world.Bin(L"news\\stuck.qel")));
    // The output folder goes only with its folder in BIN. As news stays for the stuck page, its
    // output stays as well.
    EXPECT_TRUE(fs::exists(world.OutputFolder(L"news")));
    EXPECT_EQ(world.Project().FindTemplate(L"news\\item.tqel"), nullptr);
}

}
