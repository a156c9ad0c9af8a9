// The document tabs of the main window: opening pages once, the modified
// mark, closing with the unsaved-page question, zoom, keys and the pages a
// project had open.
#include "support/MainWindowRun.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "uikit/base/ToolkitMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace document_tabs_test {

using DocumentTabsTest = tavrotest::MainWindowFixture;

// Tests count how often this exact text occurs in prompts_.Texts(). If the dialog's wording
// changed, the checks that expect one more question would fail, but those that expect none would
// still pass.
constexpr wchar_t kCloseQuestion[] = L"当前文档尚未保存，确定要关闭？";

// Hands the view a fresh CPageData that carries just the path and gives up ownership of it. Since
// two calls with one path make two separate objects, the view can recognise a page that is already
// open by its path alone.
void Open(CMainView& view, const std::wstring& path)
{
    auto page = std::make_unique<CPageData>();
    page->filePath = path;
    view.OpenDocument(std::move(page), false);
}

// Reads the titles from index 0 onwards, which is strip order and not opening order: opening a and
// then b gives {b, a}, as a new page goes to the front.
std::vector<std::wstring> Titles(CMainView& view)
{
    std::vector<std::wstring> titles;
    for (int index = 0; index < view.Tabs().Count(); ++index)
        titles.push_back(view.Tabs().GetTab(index)->title);
    return titles;
}

// Gives an empty string when no canvas is active, so it can be called after the last page has
// closed. CloseThrough relies on a page being active, as it would otherwise send that empty path.
std::wstring ActivePath(CMainView& view)
{
    return view.GetActiveCanvas() ? view.GetActiveCanvas()->GetPageData()->filePath : L"";
}

// Child windows of the document area that are canvases.
int CanvasWindows(CMainView& view)
{
    int count = 0;
    // GW_CHILD gives the topmost direct child and GW_HWNDNEXT the siblings below it, so nested
    // windows are not visited. Each comparison adds 0 or 1. Visibility is not looked at, so a
    // canvas hidden behind the active one counts too: two open pages give 2.
    for (os::HWND child = os::GetWindow(view.m_hWnd, os::GW_CHILD); child; child = os::GetWindow(child, os::GW_HWNDNEXT))
        count += os::GetDlgCtrlID(child) == int(CWorkView::kControlId);
    return count;
}

// T is deduced from both arguments and the two must agree, which is why callers wrap
// kCloseQuestion in a std::wstring. The result is cast to int so that it compares with plain int
// literals without mixing signed and unsigned.
template <class T>
int Count(const std::vector<T>& items, const T& item)
{
    return int(std::count(items.begin(), items.end(), item));
}

// Opens a, then b, then a again under a differently written path. The third call must bring the
// existing tab forward: the count stays 2, and the path and title remain those of the first
// opening, not the upper-case ones.
TEST_F(DocumentTabsTest, APageOpensOnceWhateverTheCaseAndBlanksOfItsPath)
{
    tavrotest::PageProject project({L"a.qel", L"b.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        window.ShowPanels(true);
        Open(view, project.PagePath(L"a.qel"));
        Open(view, project.PagePath(L"b.qel"));
        EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"b", L"a"}));
        EXPECT_EQ(TheApp().GetCurrentView(), view.GetActivePageView());
        // Only the file name changes case here; the folder part comes from the project as before.
        // The blanks around the path are added in the next call, so one opening tests both
        // differences.
        std::wstring shouted = project.PagePath(L"A.QEL");
        Open(view, L"  " + shouted + L" ");
        EXPECT_EQ(view.Tabs().Count(), 2);
        EXPECT_EQ(ActivePath(view), project.PagePath(L"a.qel"));
        EXPECT_EQ(view.Tabs().ActiveTab()->title, L"a");
        // The active page again: nothing changes.
        CWorkView* active = view.GetActiveCanvas();
        // Compares the canvas pointer as well as the window count, so closing and rebuilding the
        // page would be noticed even if the strip looked the same afterwards.
        Open(view, project.PagePath(L"a.qel"));
        EXPECT_EQ(view.GetActiveCanvas(), active);
        EXPECT_EQ(CanvasWindows(view), 2);
        view.CloseAllDocuments();
        // Closing has to destroy the canvas windows, not just empty the strip, and the application
        // must drop its current view, which would otherwise point to a page that is gone.
        EXPECT_EQ(CanvasWindows(view), 0);
        EXPECT_EQ(TheApp().GetCurrentView(), nullptr);
    });
}

TEST_F(DocumentTabsTest, TheModifiedMarkShowsOneStarUntilThePlainTitleComes)
{
    tavrotest::PageProject project({L"a.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        Open(view, project.PagePath(L"a.qel"));
        CPageView* page = view.GetActivePageView();
        // A title of just "*" is a request to mark the page, not a new name: the tab keeps "a" and
        // shows "a*". The second call checks that the star is not added again, which would give
        // "a**".
        page->SetTitle(L"*");
        page->SetTitle(L"*");
        EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"a*"}));
        EXPECT_TRUE(view.HasModifiedDocuments());
        // A title without a star replaces the marked one and ends the modified state, so
        // HasModifiedDocuments follows the mark.
        page->SetTitle(L"a");
        EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"a"}));
        EXPECT_FALSE(view.HasModifiedDocuments());
        // A title for a canvas that has no tab changes nothing.
        CWorkView stranger;
        std::wstring title = L"x";
        // The canvas travels in wParam and a pointer to the title in lParam. SendMessage returns
        // only after the message is handled, so both locals outlive their use.
        view.SendMessage(CBView::kTitleChangedMessage, reinterpret_cast<os::WPARAM>(&stranger),
                         reinterpret_cast<os::LPARAM>(&title));
        EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"a"}));
        view.CloseAllDocuments();
    });
}

// The ways to close the active page that must all ask the same question. A new route needs an
// entry in kCloseCases and a case in CloseThrough.
enum class CloseRoute { CloseButton, CloseCommand, PathNotice };

struct CloseCase {
    const char* name;
    CloseRoute route;
};

const CloseCase kCloseCases[] = {
    {"the tab's close box", CloseRoute::CloseButton},
    {"the close-document command", CloseRoute::CloseCommand},
    {"a removed page file", CloseRoute::PathNotice},
};

// Closes whichever page is active, so the caller decides the target by the order in which it opens
// pages. The close-box route needs an active tab, as it reads the tab's rectangle without a check.
void CloseThrough(os::TestHarness& harness, CMainView& view, CloseRoute route)
{
    switch (route) {
    case CloseRoute::CloseButton: {
        // Pending messages are handled before closeRect is read, so the click goes to where the
        // box is after the last opening or closing and not to an earlier place.
        harness.Pump();
        const os::RECT box = view.Tabs().ActiveTab()->closeRect;
        const os::POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        // The pointer is moved onto the box before the click, as with a real mouse, so the strip
        // sees the move first.
        harness.MoveTo(view.Tabs().m_hWnd, centre);
        harness.Click(view.Tabs().m_hWnd, centre);
        harness.Pump();
        break;
    }
    case CloseRoute::CloseCommand: view.CloseActiveDocument(); break;
    case CloseRoute::PathNotice: {
        // The notice takes the address of a path, so the path is kept in a local that lives until
        // Notify returns.
        std::wstring path = ActivePath(view);
        TheApp().Notify(kNotifyPageFileRemoved, &path);
        break;
    }
    }
}

// Each route runs through three closings: cancelled, confirmed and unmodified. With page b active
// and marked, cancelling must leave everything as it was, and confirming must remove b alone and
// make a active.
TEST_F(DocumentTabsTest, CancelInTheUnsavedQuestionKeepsTabCanvasAndStar)
{
    tavrotest::PageProject project({L"a.qel", L"b.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        window.ShowPanels(true);
        for (const CloseCase& c : kCloseCases) {
            SCOPED_TRACE(c.name);
            // prompts_ keeps its texts from one case to the next, so the counts are relative. In
            // the first case asked is 0, then 1 after Cancel and 2 after Ok; the second case
            // starts with asked at 2.
            const int asked = Count(prompts_.Texts(), std::wstring(kCloseQuestion));
            Open(view, project.PagePath(L"a.qel"));
            Open(view, project.PagePath(L"b.qel"));
            // Page b was opened last and is therefore the active one, so the star goes on the page
            // that CloseThrough will try to close.
            view.GetActivePageView()->SetTitle(L"*");
            // The answer must be queued before the close is tried, because the question is
            // answered while CloseThrough is still running.
            prompts_.Queue(os::PromptAnswer::Cancel);
            CloseThrough(harness, view, c.route);
            EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"b*", L"a"}));
            EXPECT_EQ(CanvasWindows(view), 2);
            EXPECT_EQ(ActivePath(view), project.PagePath(L"b.qel"));
            EXPECT_EQ(Count(prompts_.Texts(), std::wstring(kCloseQuestion)), asked + 1);

            prompts_.Queue(os::PromptAnswer::Ok);
            CloseThrough(harness, view, c.route);
            EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"a"}));
            EXPECT_EQ(CanvasWindows(view), 1);
            EXPECT_EQ(ActivePath(view), project.PagePath(L"a.qel"));
            EXPECT_EQ(TheApp().GetCurrentView(), view.GetActivePageView());
            EXPECT_EQ(Count(prompts_.Texts(), std::wstring(kCloseQuestion)), asked + 2);
            // An unmodified page closes without a question.
            CloseThrough(harness, view, c.route);
            EXPECT_EQ(view.Tabs().Count(), 0);
            EXPECT_EQ(view.GetActiveCanvas(), nullptr);
            EXPECT_EQ(Count(prompts_.Texts(), std::wstring(kCloseQuestion)), asked + 2);
            view.CloseAllDocuments();
        }
    });
}

// Covers the check made before all pages close: with no modified page it closes them silently,
// with one it asks, and its result tells the caller whether it may go on.
TEST_F(DocumentTabsTest, ANewProjectAsksOnceBeforeModifiedPagesClose)
{
    tavrotest::PageProject project({L"a.qel", L"b.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        Open(view, project.PagePath(L"a.qel"));
        Open(view, project.PagePath(L"b.qel"));
        EXPECT_TRUE(view.ConfirmCloseAllDocuments());
        EXPECT_EQ(view.Tabs().Count(), 0);
        EXPECT_EQ(Count(prompts_.Texts(), std::wstring(kCloseQuestion)), 0);

        Open(view, project.PagePath(L"a.qel"));
        Open(view, project.PagePath(L"b.qel"));
        view.GetActivePageView()->SetTitle(L"*");
        // Just one answer is queued. The first call uses it up and returns false with both tabs
        // kept; the next call gets the default answer of the fixture's prompts, which has to be an
        // accepting one for the expected true.
        prompts_.Queue(os::PromptAnswer::Cancel);
        EXPECT_FALSE(view.ConfirmCloseAllDocuments());
        EXPECT_EQ(view.Tabs().Count(), 2);
        EXPECT_TRUE(view.ConfirmCloseAllDocuments());
        EXPECT_EQ(view.Tabs().Count(), 0);
        EXPECT_EQ(CanvasWindows(view), 0);
        // Two questions in total, one for the refused call and one for the accepted call. Page a
        // is unmodified and adds none.
        EXPECT_EQ(Count(prompts_.Texts(), std::wstring(kCloseQuestion)), 2);
        // The notice itself closes without a question.
        Open(view, project.PagePath(L"a.qel"));
        view.GetActivePageView()->SetTitle(L"*");
        // Unlike ConfirmCloseAllDocuments, this notice leaves no chance to refuse: the marked page
        // closes and the count of questions stays at 2.
        TheApp().Notify(kNotifyCloseAllDocuments, nullptr);
        EXPECT_EQ(view.Tabs().Count(), 0);
        EXPECT_EQ(Count(prompts_.Texts(), std::wstring(kCloseQuestion)), 2);
    });
}

TEST_F(DocumentTabsTest, ZoomStaysBetween20And400Percent)
{
    struct ZoomCase {
        int asked, kept;
    };
    // Values outside the range are moved to the nearer limit, so 5 becomes 20 and 900 becomes 400,
    // while the limits themselves are kept. The last entry shows that an ordinary value is still
    // taken after a limited one.
    const ZoomCase cases[] = {{5, 20}, {20, 20}, {400, 400}, {900, 400}, {150, 150}};
    tavrotest::PageProject project({L"a.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        // Without a page the message is answered and nothing happens.
        EXPECT_EQ(view.SendMessage(ToolkitMsg::ZoomFromToolBar, 0, 300), 1);
        Open(view, project.PagePath(L"a.qel"));
        // All cases run on one page, so each starts from the zoom the case before it left.
        for (const ZoomCase& c : cases) {
            EXPECT_EQ(view.SendMessage(ToolkitMsg::ZoomFromToolBar, 0, c.asked), 1);
            EXPECT_EQ(view.GetActiveCanvas()->GetPageData()->zoom, c.kept) << c.asked;
        }
        view.CloseAllDocuments();
    });
}

// Puts a recording window procedure in front of the canvas's own and presses two keys. The canvas
// must get them as forwarded messages, and the raw keyboard messages must not reach its procedure
// as well.
TEST_F(DocumentTabsTest, KeysGoToTheActiveCanvasAndNoFurther)
{
    tavrotest::PageProject project({L"a.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        window.ShowPanels(true);
        Open(view, project.PagePath(L"a.qel"));
        CWorkView* canvas = view.GetActiveCanvas();
        canvas->SetFocus();
        // A window procedure is a plain function pointer, and only a lambda without captures
        // converts to one. The recorder therefore reaches its list and the earlier procedure
        // through statics.
        static std::vector<os::UINT>* seen = nullptr;
        static os::WNDPROC previous = nullptr;
        std::vector<os::UINT> messages;
        seen = &messages;
        os::WNDPROC recorder = [](os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
            seen->push_back(message);
            // Passing each message on keeps the canvas working as usual while it is being watched.
            return os::CallWindowProc(previous, hwnd, message, wParam, lParam);
        };
        previous = reinterpret_cast<os::WNDPROC>(
            os::SetWindowLongPtr(canvas->m_hWnd, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(recorder)));
        harness.PressKey('A', L'a');
        harness.PressKey(os::VK_DELETE);
        harness.Pump();
        // The canvas's own procedure goes back before the page closes and before messages leaves
        // scope; otherwise the messages sent while the window is destroyed would still go through
        // the recorder.
        os::SetWindowLongPtr(canvas->m_hWnd, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(previous));
        // Two keys were pressed, so two forwarded downs and two ups are due. The 'A' was pressed
        // with a character, so the check for WM_CHAR has something to catch.
        EXPECT_EQ(Count(messages, CUWrokEventView::kForwardedKeyDown), 2);
        EXPECT_EQ(Count(messages, CUWrokEventView::kForwardedKeyUp), 2);
        EXPECT_EQ(Count(messages, os::WM_KEYDOWN), 0);
        EXPECT_EQ(Count(messages, os::WM_CHAR), 0);
        view.CloseAllDocuments();
    });
}

// The remembered and active paths are relative to the project folder and start with a backslash.
// The titles and shown members hold what the strip must look like afterwards, with an empty string
// for no active tab.
struct ReopenCase {
    const char* name;
    std::vector<std::wstring> remembered;
    std::wstring active;
    std::vector<std::wstring> titles;  // strip order afterwards
    std::wstring shown;
};

const ReopenCase kReopenCases[] = {
    {"the strip comes back with its active page", {L"\\BIN\\c.qel", L"\\BIN\\b.qel", L"\\BIN\\a.qel"}, L"\\BIN\\b.qel",
     {L"c", L"b", L"a"}, L"b"},
    {"removed files are skipped", {L"\\BIN\\gone.qel", L"\\BIN\\a.qel"}, L"\\BIN\\a.qel", {L"a"}, L"a"},
    {"a removed active page opens nothing", {L"\\BIN\\a.qel", L"\\BIN\\gone.qel"}, L"\\BIN\\gone.qel", {}, L""},
    {"no active page opens nothing", {L"\\BIN\\a.qel"}, L"", {}, L""},
};

// Plays the two steps of reopening, preparing the pages and then showing them, for each case. A
// missing active page means that nothing is shown, even if other remembered files still exist.
TEST_F(DocumentTabsTest, ARemberedStripComesBackWhenTheProjectOpens)
{
    tavrotest::PageProject project({L"a.qel", L"b.qel", L"c.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        window.ShowPanels(true);
        for (const ReopenCase& c : kReopenCases) {
            SCOPED_TRACE(c.name);
            project.Model().lastOpenPages = c.remembered;
            project.Model().lastActivePage = c.active;
            // The message carries the address of the model's own list, so the list must be filled
            // in before it is sent.
            view.SendMessage(CMainView::kPrepareDocumentsMessage,
                             reinterpret_cast<os::WPARAM>(&project.Model().lastOpenPages), 0);
            view.ReopenDocuments();
            EXPECT_EQ(Titles(view), c.titles);
            EXPECT_EQ(view.Tabs().ActiveTab() ? view.Tabs().ActiveTab()->title : L"", c.shown);
            // Nothing may stay prepared, not even when no page was shown. After the project-loaded
            // notice the discarded ones must be gone too, and the canvas count confirms that no
            // window was left behind.
            EXPECT_EQ(view.PreparedCount(), 0);
            TheApp().Notify(kNotifyProjectLoaded, nullptr);
            EXPECT_EQ(view.DiscardedCount(), 0);
            EXPECT_EQ(CanvasWindows(view), int(c.titles.size()));
            // What the strip shows is remembered again at exit.
            view.SaveOpenDocumentList();
            // Cases that show nothing are left out of this check. Where a file was removed, the
            // saved list shrinks to what is shown: two remembered paths become one.
            if (!c.titles.empty()) {
                EXPECT_EQ(project.Model().lastActivePage, c.active);
                EXPECT_EQ(project.Model().lastOpenPages.size(), c.titles.size());
            }
            view.CloseAllDocuments();
        }
    });
}

TEST_F(DocumentTabsTest, SwitchingProjectsOnAWorkerBringsThePagesBackOnTheWindowsThread)
{
    tavrotest::PageProject files({L"a.qel", L"b.qel"});
    const std::wstring folder = files.Model().folder;
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CMainView& view = window.GetMainView();
        window.ShowPanels(true);
        // A second project model is built over the folder of the first, so the page files it
        // remembers really exist on disk.
        auto project = std::make_unique<CProjectModel>();
        project->name = L"站点";
        project->folder = folder;
        project->projectFilePath = folder + L"\\site.tpro";
        project->lastOpenPages = {L"\\BIN\\b.qel", L"\\BIN\\a.qel"};
        project->lastActivePage = L"\\BIN\\a.qel";
        // Written by the worker and read in the loop below, so it has to be atomic.
        std::atomic<bool> done{false};
        std::thread worker([&] {
            TheApp().SetCurrentProject(std::move(project));
            done = true;
        });
        // The window's thread keeps handling messages while the worker runs. Joining straight away
        // would block this thread, and work handed over to it could not run.
        while (!done)
            harness.Pump();
        worker.join();
        // Nothing is pumped after the join, so the pages must already be back when the loop sees
        // done.
        EXPECT_EQ(Titles(view), (std::vector<std::wstring>{L"b", L"a"}));
        EXPECT_EQ(view.Tabs().ActiveTab()->title, L"a");
        view.CloseAllDocuments();
    });
}

}
