// The file pane of the running main window on a temporary project opened
// from the start page: the tree, the menu's enabling table, delete and
// remove, import, source marks and regenerate.
#include "support/MainWindowRun.h"

#include "editors/panes/CUIFileProperty.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "model/NotifyIds.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "support/FailNthFileOp.h"
#include "support/ScriptedChooser.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace file_pane_test {

using Pane = CUIFileProperty;

// BIN holds news/, a.qel, m.mqel, t.tqel and x.txt; HTML the generated a
// page and the news folder.
class FilePaneTest : public tavrotest::MainWindowFixture {
protected:
    // The project is laid out on disk before any window exists. A test that wants more files in
    // the tree writes them before calling Run, or calls LoadProject on the pane afterwards.
    FilePaneTest()
    {
        TheApp().GetConfig().startPreviewService = 0;
        projectFile_ = tavrotest::WriteHtmlProject(site_.Path(), L"站点", {L"a.qel", L"m.mqel", L"t.tqel"});
        fs::create_directories(site_ / "BIN" / "news");
        fs::create_directories(site_ / "HTML" / "news");
        // Not a page file, so it must not appear in the tree. The picture t.png must not either:
        // it belongs to the template t.tqel by its name and goes when that page is deleted.
        tavrotest::WriteFileBytes(site_ / "BIN" / "x.txt", "x");
        tavrotest::WriteFileBytes(site_ / "BIN" / "t.png", "png");
        // Placeholder content: a test can tell a page that was really generated by its differing
        // from these bytes.
        tavrotest::WriteFileBytes(site_ / "HTML" / "a.html", "<p></p>");
    }
    // Runs while the folders still exist, and keeps the application from holding on to this test's
    // project once the test is over.
    ~FilePaneTest() override { TheApp().SetCurrentProject(nullptr); }

    // Each call opens the project in a window of its own, so tree items got in one call must not
    // be used in another.
    void Run(const std::function<void(CTAVROSoftDlg&, Pane&)>& body)
    {
        tavrotest::RunMainWindowOpening(harness_, projectFile_,
                                        [&](CTAVROSoftDlg& window) { body(window, *window.GetFileProperty()); });
    }

    // Searches direct children only and compares the case exactly. Null is an ordinary answer
    // here, which the tests use to show that an entry has gone from the tree.
    static TreeItem* Child(const TreeItem* parent, const std::wstring& text)
    {
        for (TreeItem* item : parent->children)
            if (item->text == text)
                return item;
        return nullptr;
    }

    // Selects the items as clicks would: the first alone, the others with
    // Shift held.
    void Select(Pane& pane, const std::vector<TreeItem*>& items)
    {
        // Selecting with false adds to what is already selected, so the old selection has to go
        // first. An empty list therefore leaves nothing selected.
        pane.Tree().ClearSelection();
        for (TreeItem* item : items)
            pane.Tree().SelectItem(item, false);
    }

    fs::path Bin(const std::string& name) const { return site_ / "BIN" / name; }

    // Declared before the harness, so the folders are removed only after the harness has been
    // destroyed.
    tavrotest::TempDir site_;
    // Holds the files to import, as the pane refuses a file that already lies in the target
    // folder.
    tavrotest::TempDir outside_;
    std::wstring projectFile_;
    os::TestHarness harness_;
};

TEST_F(FilePaneTest, TheTreeShowsFoldersFirstAndOnlyPageFiles)
{
    Run([&](CTAVROSoftDlg& window, Pane& pane) {
        // The pane fills the left berth.
        EXPECT_EQ(TheApp().GetPaneById(Pane::kPaneId), &pane);
        EXPECT_EQ(pane.GetParent(), &window.LeftBerth());
        EXPECT_TRUE(os::IsWindowVisible(pane.m_hWnd));
        const TreeItem* root = pane.Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text, L"站点");
        // The news folder and three pages; x.txt and t.png lie in the same folder and are not
        // counted.
        ASSERT_EQ(root->children.size(), 4u);
        EXPECT_EQ(root->children[0]->text, L"news");
        // A set, because the order of the pages is the concern of the next test.
        std::set<std::wstring> pages;
        for (std::size_t i = 1; i < root->children.size(); ++i)
            pages.insert(root->children[i]->text);
        EXPECT_EQ(pages, (std::set<std::wstring>{L"a.qel", L"m.mqel", L"t.tqel"}));
        EXPECT_EQ(Child(root, L"a.qel")->icon, Pane::kIconPage);
        EXPECT_EQ(Child(root, L"m.mqel")->icon, Pane::kIconMaster);
        EXPECT_EQ(Child(root, L"t.tqel")->icon, Pane::kIconTemplate);
        EXPECT_EQ(pane.PagePaths().size(), 3u);
    });
}

// Each folder lists its folders, then its pages, by name, whatever order
// the disk gives: the order a page added later is sorted into.
TEST_F(FilePaneTest, EachFolderListsFoldersThenPagesByName)
{
    // The names are out of order and the kinds are mixed on purpose: c.tqel has to land between
    // b.qel and k.qel, so the kind of a page plays no part in sorting. Empty files are enough, as
    // they are listed all the same.
    for (const char* name : {"k.qel", "c.tqel", "z.qel", "b.qel", "y.mqel"})
        tavrotest::WriteFileBytes(Bin(name), "");
    for (const char* name : {"q", "d"})
        fs::create_directories(Bin(name));
    for (const char* name : {"n.qel", "f.qel", "s.qel", "h.qel"})
        tavrotest::WriteFileBytes(site_ / "BIN" / "news" / name, "");
    Run([&](CTAVROSoftDlg&, Pane& pane) {
        const auto texts = [](const TreeItem* parent) {
            std::vector<std::wstring> listed;
            for (const TreeItem* item : parent->children)
                listed.push_back(item->text);
            return listed;
        };
        EXPECT_EQ(texts(pane.Root()), (std::vector<std::wstring>{L"d", L"news", L"q", L"a.qel", L"b.qel", L"c.tqel",
                                                                  L"k.qel", L"m.mqel", L"t.tqel", L"y.mqel", L"z.qel"}));
        EXPECT_EQ(texts(Child(pane.Root(), L"news")), (std::vector<std::wstring>{L"f.qel", L"h.qel", L"n.qel", L"s.qel"}));
    });
}

TEST_F(FilePaneTest, ASourceBindingMarksThePageAndItsLossClearsTheMark)
{
    Run([&](CTAVROSoftDlg&, Pane& pane) {
        // The file is a.qel, but the path says A.qel: the page must be found whatever the case,
        // and the project notes it as a.qel, relative to BIN.
        std::wstring path = pane.Project()->folder + L"\\BIN\\A.qel";
        TheApp().Notify(kNotifyPageMarked, &path);
        const TreeItem* item = Child(pane.Root(), L"a.qel");
        // Asserted before the dereference below, since a page without a mark has no extra icons at
        // all.
        ASSERT_TRUE(item->extraIcons);
        EXPECT_EQ(*item->extraIcons, std::vector<int>{Pane::kIconSourceMark});
        EXPECT_EQ(pane.Project()->detailPages, std::set<std::wstring>{L"a.qel"});
        TheApp().Notify(kNotifyPageUnmarked, &path);
        // The same item is asked again: the mark is changed on the existing item, without
        // rebuilding the tree.
        EXPECT_FALSE(item->extraIcons);
        EXPECT_TRUE(pane.Project()->detailPages.empty());
    });
}

TEST_F(FilePaneTest, TheMenuEnablesItsCommandsByWhatIsSelected)
{
    using C = Pane::Command;
    // Every command here is asked in every case. kStartIISExpress and kProperties are in no
    // expected set, so the table also demands that they stay disabled throughout.
    const std::vector<int> commands{C::kAdd,  C::kNewFile, C::kImport, C::kNewFolder, C::kRegenerate,
                                    C::kStartIISExpress, C::kOpen, C::kDelete, C::kRemove, C::kProperties};
    Run([&](CTAVROSoftDlg&, Pane& pane) {
        TreeItem* root = pane.Root();
        TreeItem* page = Child(root, L"a.qel");
        TreeItem* folder = Child(root, L"news");
        // The rules behind the table: adding needs exactly one folder or the root, opening needs
        // exactly one item, and delete and remove take several items but never the root. That is
        // why adding the root to a selected page disables everything.
        struct Case {
            const char* name;
            std::vector<TreeItem*> selected;
            std::set<int> enabled;
        } cases[] = {
            {"none", {}, {}},
            {"root", {root}, {C::kAdd, C::kNewFile, C::kImport, C::kNewFolder, C::kRegenerate, C::kOpen}},
            {"page", {page}, {C::kOpen, C::kDelete, C::kRemove}},
            {"folder", {folder}, {C::kAdd, C::kNewFile, C::kImport, C::kNewFolder, C::kOpen, C::kDelete, C::kRemove}},
            {"several", {page, folder}, {C::kDelete, C::kRemove}},
            {"several with the root", {root, page}, {}},
        };
        for (const Case& c : cases) {
            Select(pane, c.selected);
            std::set<int> enabled;
            for (int command : commands)
                if (pane.MenuState(command).enabled)
                    enabled.insert(command);
            EXPECT_EQ(enabled, c.enabled) << c.name;
        }
        // The menu a right-click opens asks the pane.
        Select(pane, {});
        // Nothing is selected at this point, so the right click itself has to select the row. The
        // menu must then enable the same three commands as the "page" case above.
        const os::RECT row = page->rowRect;
        harness_.Click(pane.Tree().m_hWnd, os::POINT{row.left + 20, (row.top + row.bottom) / 2},
                       os::MouseButton::Right);
        const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(&pane);
        ASSERT_NE(menu, nullptr);
        std::set<int> shownEnabled;
        for (const CUIMenuItem* item : menu->Items())
            if (item->enabled)
                shownEnabled.insert(item->id);
        EXPECT_EQ(shownEnabled, (std::set<int>{C::kOpen, C::kDelete, C::kRemove}));
        // Closed by hand, so that no menu is left open when the window goes down.
        TheApp().GetMenuTools().CloseMenu(&pane);
    });
}

TEST_F(FilePaneTest, RemoveRenamesThePageAsideAndDeleteTakesFoldersWithTheirOutput)
{
    // Lives outside the run because the scripted prompts end with the lambda; their texts are
    // copied out as its last step.
    std::vector<std::wstring> asked;
    Run([&](CTAVROSoftDlg& window, Pane& pane) {
        tavrotest::ScriptedPrompts prompts;
        // An open page's tab closes with its file.
        auto open = std::make_unique<CPageData>();
        open->filePath = pane.Project()->folder + L"\\BIN\\a.qel";
        TheApp().OpenPage(std::move(open));
        // Checked first, because the count of 0 after the removal would prove nothing if no tab
        // had opened.
        ASSERT_EQ(window.GetMainView().Tabs().Count(), 1);

        Select(pane, {Child(pane.Root(), L"a.qel")});
        // One command has four effects, checked in turn: the page is renamed, its generated HTML
        // is deleted, its tab is closed and its item leaves the tree.
        pane.RunMenuCommand(Pane::kRemove);
        EXPECT_TRUE(fs::exists(Bin("a.qel.exclude")));
        EXPECT_FALSE(fs::exists(Bin("a.qel")));
        EXPECT_FALSE(fs::exists(site_ / "HTML" / "a.html"));
        EXPECT_EQ(window.GetMainView().Tabs().Count(), 0);
        EXPECT_EQ(Child(pane.Root(), L"a.qel"), nullptr);

        // A second a.qel goes beside the first one.
        tavrotest::WriteFileBytes(Bin("a.qel"), tavrotest::ReadFileBytes(Bin("a.qel.exclude")));
        // The pane is made to read the folder again, as the file was written behind its back.
        // Items are looked up afresh after each reload and never kept across one.
        pane.LoadProject(pane.Project());
        Select(pane, {Child(pane.Root(), L"a.qel")});
        pane.RunMenuCommand(Pane::kRemove);
        // The name a.qel.exclude is taken, so a number goes in before the ending and the earlier
        // copy is not overwritten.
        EXPECT_TRUE(fs::exists(Bin("a.qel.1.exclude")));

        // Removing a folder keeps it and its output; deleting takes both.
        fs::create_directories(site_ / "BIN" / "old");
        fs::create_directories(site_ / "HTML" / "old");
        pane.LoadProject(pane.Project());
        Select(pane, {Child(pane.Root(), L"old")});
        pane.RunMenuCommand(Pane::kRemove);
        EXPECT_TRUE(fs::exists(Bin("old")));
        EXPECT_TRUE(fs::exists(site_ / "HTML" / "old"));
        Select(pane, {Child(pane.Root(), L"news")});
        pane.RunMenuCommand(Pane::kDelete);
        EXPECT_FALSE(fs::exists(Bin("news")));
        EXPECT_FALSE(fs::exists(site_ / "HTML" / "news"));
        EXPECT_TRUE(fs::exists(site_ / "HTML"));

        // A template page: the project forgets it and is written at once;
        // its preview picture goes too.
        pane.Project()->SetTemplate(L"t.tqel", std::make_unique<CTemplateRecord>());
        // Saved with the template in it, so that the bytes read next are those of a project file
        // that still knows the template.
        ASSERT_TRUE(pane.Project()->Save());
        const std::string before = tavrotest::ReadFileBytes(site_ / "站点.snx");
        Select(pane, {Child(pane.Root(), L"t.tqel")});
        pane.RunMenuCommand(Pane::kDelete);
        EXPECT_FALSE(fs::exists(Bin("t.tqel")));
        EXPECT_FALSE(fs::exists(Bin("t.png")));
        EXPECT_EQ(pane.Project()->FindTemplate(L"t.tqel"), nullptr);
        // The test does not save after the deletion, so changed bytes mean that the command wrote
        // the project itself.
        EXPECT_NE(tavrotest::ReadFileBytes(site_ / "站点.snx"), before);
        asked = prompts.Texts();
    });
    // Three removals were confirmed: a.qel, the second a.qel and the folder old. The two deletions
    // are news and t.tqel.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), L"确定要移除文件？"), 3);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), L"确定要删除文件？文件一但删除将无法恢复!"), 2);
}

TEST_F(FilePaneTest, WhatCannotBeTakenStaysListedAndTheUserIsTold)
{
    std::vector<std::wstring> told;
    Run([&](CTAVROSoftDlg&, Pane& pane) {
        tavrotest::ScriptedPrompts prompts;
        // The project cannot be written: the template and its file stay.
        pane.Project()->SetTemplate(L"t.tqel", std::make_unique<CTemplateRecord>());
        // Must come before the fault is set up, or this save would use up the one write that is
        // meant to fail.
        ASSERT_TRUE(pane.Project()->Save());
        Select(pane, {Child(pane.Root(), L"t.tqel")});
        {
            // Fails the first write made inside this block, which is the project's. The file, the
            // picture and the record are all still there afterwards, so nothing may be deleted
            // until the project has been written.
            recordtest::FailNthFileOp projectWrite(os::FileOp::Write, 1);
            pane.RunMenuCommand(Pane::kDelete);
        }
        EXPECT_TRUE(fs::exists(Bin("t.tqel")));
        EXPECT_TRUE(fs::exists(Bin("t.png")));
        EXPECT_NE(Child(pane.Root(), L"t.tqel"), nullptr);
        EXPECT_NE(pane.Project()->FindTemplate(L"t.tqel"), nullptr);

        // The page cannot be renamed aside: it stays listed.
        Select(pane, {Child(pane.Root(), L"a.qel")});
        {
            // The block limits the fault to this one command, so the checks after it work on an
            // undisturbed disk.
            recordtest::FailNthFileOp renameAside(os::FileOp::Rename, 1);
            pane.RunMenuCommand(Pane::kRemove);
        }
        EXPECT_TRUE(fs::exists(Bin("a.qel")));
        EXPECT_NE(Child(pane.Root(), L"a.qel"), nullptr);
        EXPECT_EQ(pane.PagePaths().size(), 3u);
        told = prompts.Texts();
    });
    // Two attempts with two messages each, the question and then the failure. The size is asserted
    // because the lines below index up to 3.
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0], L"确定要删除文件？文件一但删除将无法恢复!");
    EXPECT_TRUE(StartsWith(told[1], L"无法保存文件：", false)) << os::ToUtf8(told[1]);
    EXPECT_EQ(told[2], L"确定要移除文件？");
    EXPECT_TRUE(StartsWith(told[3], L"无法移除文件：", false) && EndsWith(told[3], L"a.qel", false))
        << os::ToUtf8(told[3]);
}

TEST_F(FilePaneTest, ImportRefusesWhatCannotComeInAndLeavesNothingBehind)
{
    // Each file stands for one outcome: a.qel has a name already taken, y.txt is of the wrong
    // kind, B.QEL comes in and c.qel is stopped by a write error.
    tavrotest::WriteFileBytes(outside_ / "a.qel", "a");
    tavrotest::WriteFileBytes(outside_ / "y.txt", "y");
    tavrotest::WriteFileBytes(outside_ / "B.QEL", tavrotest::ReadFileBytes(Bin("m.mqel")));
    tavrotest::WriteFileBytes(outside_ / "c.qel", "c");
    Run([&](CTAVROSoftDlg&, Pane& pane) {
        tavrotest::ScriptedPrompts prompts;
        tavrotest::ScriptedChooser chooser;
        // The import goes into the selected folder; with the root selected that is BIN.
        Select(pane, {pane.Root()});
        struct Case {
            fs::path chosen;
            std::wstring told;
        } cases[] = {
            {Bin("m.mqel"), L"不能选择本文件夹！"},
            {outside_ / "a.qel", L"文件“a.qel”已经存在，不能添加！"},
            {outside_ / "y.txt", L"无效文件"},
        };
        for (const Case& c : cases) {
            chooser.Choose(c.chosen.wstring());
            // Counted before the command so that each refusal is shown to give exactly one
            // message, and not a second one after it.
            const std::size_t told = prompts.Texts().size();
            pane.RunMenuCommand(Pane::kImport);
            ASSERT_EQ(prompts.Texts().size(), told + 1) << c.chosen;
            EXPECT_EQ(prompts.Texts().back(), c.told);
        }
        // Every page kind shows at first; each kind can be picked alone.
        const std::vector<os::FileFilter>& filters = chooser.Asked().at(0).filters;
        // One entry for all page kinds together and one for each of the three kinds.
        ASSERT_EQ(filters.size(), 4u);
        EXPECT_EQ(filters[0].label, L"所有文件(*.qel;*.tqel;*.mqel)");
        for (const wchar_t* name : {L"a.qel", L"a.tqel", L"a.mqel"})
            EXPECT_TRUE(os::MatchesFilter(name, filters[0].pattern)) << name;
        EXPECT_EQ(filters[2].pattern, L"*.tqel");
        EXPECT_FALSE(fs::exists(Bin("y.txt")));

        // A copy that fails half-way leaves nothing in the folder.
        const std::set<fs::path> before{fs::directory_iterator(site_ / "BIN"), fs::directory_iterator()};
        chooser.Choose((outside_ / "c.qel").wstring());
        // Fails every write until it is cleared, which has to happen before the next import, as
        // that one must succeed.
        os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::Write; });
        pane.RunMenuCommand(Pane::kImport);
        os::SetFileFaultHook(nullptr);
        EXPECT_EQ(prompts.Texts().back(), L"不能添加“c.qel”到指定的目录中！");
        // Comparing the whole listing also catches a half-written file left under some other name.
        // Sets are used because a directory is listed in no fixed order.
        EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(site_ / "BIN"), fs::directory_iterator()}), before);

        // A page file comes in under its name in lower case.
        chooser.Choose((outside_ / "B.QEL").wstring());
        pane.RunMenuCommand(Pane::kImport);
        EXPECT_TRUE(fs::exists(Bin("b.qel")));
        EXPECT_NE(Child(pane.Root(), L"b.qel"), nullptr);
        // The pane keeps its page paths in lower case throughout, so the folder part has to be
        // lowered for the lookup too.
        EXPECT_NE(pane.PagePaths().count(LowerCaseAZ(pane.Project()->folder + L"\\BIN\\b.qel")), 0u);
    });
}

TEST_F(FilePaneTest, GenerateAsksFirstAndCancelWritesNothing)
{
    // Taken away first, so that finding the page later can only mean that the run wrote it.
    fs::remove(site_ / "HTML" / "a.html");
    Run([&](CTAVROSoftDlg&, Pane&) {
        tavrotest::ScriptedPrompts prompts;
        // Only one answer is queued: the first question is cancelled, and the second gets the
        // default answer, which lets the run go ahead.
        prompts.Queue(os::PromptAnswer::Cancel);
        TheApp().Notify(kNotifyRegenerate, nullptr);
        EXPECT_FALSE(fs::exists(site_ / "HTML" / "a.html"));
        TheApp().Notify(kNotifyRegenerate, nullptr);
        EXPECT_TRUE(fs::exists(site_ / "HTML" / "a.html"));
        // Parentheses make this two copies of the one text: each run asked once, and neither
        // showed anything else.
        EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>(2, L"生成数据需要等待很长时间，确定要重新生成？")));
    });
}

TEST_F(FilePaneTest, AGeneratedFolderThatCannotBeFlushedIsNamedInTheReport)
{
    Run([&](CTAVROSoftDlg&, Pane&) {
        tavrotest::ScriptedPrompts prompts;
        // Only the flushing of folders fails; writing files still works, which is why the page is
        // generated and the folder is reported nonetheless.
        os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::SyncFolder; });
        TheApp().Notify(kNotifyRegenerate, nullptr);
        // Cleared before the assertions, because one that fails leaves the lambda at once and
        // would leave the fault switched on.
        os::SetFileFaultHook(nullptr);
        // The run's report, after the question, names the folder.
        ASSERT_GE(prompts.Texts().size(), 2u);
        const std::wstring report = prompts.Texts().back();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the report begins with the heading.
        EXPECT_EQ(report.rfind(L"以下页面未能生成：", 0), 0u);
        const std::wstring line = L"\r\n未能写入磁盘的文件夹：" + os::FromUtf8((site_ / "HTML").string());
        EXPECT_NE(report.find(line), std::wstring::npos) << os::ToUtf8(report);
        // The page itself is written all the same.
        EXPECT_NE(tavrotest::ReadFileBytes(site_ / "HTML" / "a.html"), "<p></p>");
    });
}

TEST_F(FilePaneTest, ADoubleClickOpensThePageAndADamagedPageOpensWithoutACrash)
{
    // The length is given outright: 2 bytes, 15 letters and spaces and 2 more bytes make 19,
    // without the closing zero.
    tavrotest::WriteFileBytes(Bin("bad.qel"), std::string("\x01\x02not a page file\xff\xfe", 19));
    struct Case {
        const wchar_t* file;
        bool damaged;
    };
    for (const Case& c : {Case{L"a.qel", false}, Case{L"bad.qel", true}}) {
        Run([&](CTAVROSoftDlg&, Pane& pane) {
            TreeItem* item = Child(pane.Root(), c.file);
            ASSERT_NE(item, nullptr) << os::ToUtf8(c.file);
            // Opening the project may already have shown messages, so only what is added after
            // this point counts for the page.
            const std::size_t asked = prompts_.Asked().size();
            Select(pane, {item});
            // The tree is redrawn and the queue emptied first, so that the row's rectangle used
            // for the click is up to date.
            pane.Tree().Redraw();
            harness_.Pump();
            harness_.Advance(1000);
            harness_.DoubleClick(pane.Tree().m_hWnd,
                                 os::POINT{item->rowRect.left + 40, (item->rowRect.top + item->rowRect.bottom) / 2});
            harness_.Pump();
            CPageView* view = TheApp().GetCurrentView();
            ASSERT_NE(view, nullptr) << os::ToUtf8(c.file);
            // Compared without regard to case, as the view may spell the path differently from the
            // test.
            EXPECT_TRUE(IsSameTextNoCase(view->GetPageData().filePath, pane.Project()->folder + L"\\BIN\\" + c.file));
            // The loader tells what it could not read.
            EXPECT_EQ(prompts_.Asked().size() > asked, c.damaged) << os::ToUtf8(c.file);
        });
    }
}

}
