// The style editors as the running main window opens them: the header
// bar's "字样" item and the top command strip's commands.
#include "support/MainWindowRun.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include <functional>
#include <string>

#include "canvas/CPageView.h"
#include "editors/style/CNDialogPublicStyle.h"
#include "editors/style/CNDialogStyle.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "support/ScreenPicture.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITxtIcoButtom.h"

namespace style_editor_reach_test {

using StyleEditorReach = tavrotest::MainWindowFixture;

// Simulated time let pass before each click, so that a click does not follow the one before it
// closely enough to count as part of a double click.
constexpr std::uint64_t kApartMs = 1000;

// Integer halves: {10, 20, 31, 40} gives (20, 30). As right and bottom lie just outside a
// rectangle, the point falls inside one that is at least a pixel wide and high. The result is in
// the same coordinates as the rectangle, so a click has to go to the window the rectangle belongs
// to.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The element id and the row id are fixed, so a page can take one such box; both tests add theirs
// once.
CElemeBaseAttrModel* AddDiv(CPageView& view)
{
    return tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab3001",
                                      .left = 60,
                                      .top = 60,
                                      .width = 200,
                                      .height = 100,
                                      .rowId = L"row1"});
}

// What a dialog showed when it opened.
struct Opened {
    // Stays -1 unless a CNDialogStyle was the active dialog, so a wrong dialog fails the mode
    // checks.
    int mode = -1;
    bool eventRowEnabled = false;
    bool publicStyle = false;
};

using tavrotest::ActiveDialog;

// One header click and four commands each open a dialog. What each dialog showed is collected
// while the window runs and compared after RunMainWindow has returned.
TEST_F(StyleEditorReach, HeaderItemAndCommandStripOpenTheStyleEditors)
{
    tavrotest::PageProject project({L"page.qel"});
    os::TestHarness harness;
    std::vector<Opened> opened;
    // Records the dialog that opens next and closes it with its cancel button.
    const auto expectDialog = [&] {
        // The second function is the condition for the first: the step waits until one of the two
        // dialogs is active. It captures by reference, so harness and opened have to outlive it.
        harness.WhenIdle(
            [&] {
                Opened seen;
                if (auto* style = ActiveDialog<CNDialogStyle>()) {
                    seen.mode = style->GetMode();
                    // Read before the click below, which closes the dialog.
                    seen.eventRowEnabled = style->GetEventBox()->IsEnabled();
                    harness.Advance(kApartMs);
                    harness.Click(style->m_hWnd, Centre(style->CancelRect()));
                } else if (auto* shared = ActiveDialog<CNDialogPublicStyle>()) {
                    seen.publicStyle = true;
                    harness.Advance(kApartMs);
                    harness.Click(shared->m_hWnd, Centre(shared->CancelRect()));
                }
                // One entry is added per step that ran, in the order the dialogs opened; the
                // indices in the checks at the end rest on that.
                opened.push_back(seen);
            },
            [] { return ActiveDialog<CNDialogStyle>() || ActiveDialog<CNDialogPublicStyle>(); });
    };
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        // The page moves into the main view with OpenDocument, so the code goes on through the
        // application's current view and not through this pointer.
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // The selection has to be in place before the header refreshes its items, as the font item
        // is expected to be enabled for a selected box.
        view.GetSelection().Add(AddDiv(view), false);
        window.GetHead().RefreshItemStates();
        harness.Pump();

        CUIHead& head = window.GetHead();
        // An item is found in two steps: the strip it sits on, then its index there. Its rectangle
        // is relative to that strip's window, which is why the click goes to the strip.
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemFont);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        // A failed ASSERT here leaves just the lambda. The list then stays empty and the size
        // check after the run fails as well.
        ASSERT_TRUE(head.IsItemEnabled(CUIHead::kItemFont));
        // Queued before the click, so that the step is already waiting when the dialog comes up.
        expectDialog();
        harness.Advance(kApartMs);
        harness.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        harness.Pump();

        // FromHandlePermanent gives the window object known for the handle; the cast yields null
        // if the control is of another class, and the check below stops there.
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        // The order decides the indices: with the header click at 0, these four commands fill
        // entries 1 to 4.
        for (int id : {kCmdPageStyleFont, kCmdProjectStyleFont, kCmdProjectCommonStyles, kCmdStyleScript}) {
            expectDialog();
            // The message goes straight to the command strip, so no menu has to be opened or hit
            // with the mouse.
            commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(id));
            harness.Pump();
        }
    });
    // Has to be an ASSERT, since the checks below index the vector up to 4.
    ASSERT_EQ(opened.size(), 5u);
    // 字样 and 241 on the selected box, 3921 on the project style.
    EXPECT_EQ(opened[0].mode, 3);
    EXPECT_TRUE(opened[0].eventRowEnabled);
    EXPECT_EQ(opened[1].mode, 3);
    EXPECT_TRUE(opened[1].eventRowEnabled);
    // The mode is the same 3 as for the selected box; the disabled event row is what tells the
    // project's style apart from an element's.
    EXPECT_EQ(opened[2].mode, 3);
    EXPECT_FALSE(opened[2].eventRowEnabled);
    EXPECT_TRUE(opened[3].publicStyle);
    EXPECT_EQ(opened[4].mode, 5);
}

// Compares two dialogs with stored pictures: the style editor opened from the header on a box with
// a font of its own, then the public styles opened by a command. Each comparison runs inside a
// step queued before its dialog opens.
TEST_F(StyleEditorReach, PicturesOfTheFontEditorAndThePublicStylesOverTheMainWindow)
{
    tavrotest::PageProject project({L"page.qel"});
    os::TestHarness harness;
    constexpr tavrotest::PictureTolerance kTolerance{8, 400};
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // Set before either dialog opens, so both pictures are taken with this page font in place.
        view.GetPageData().pageFonts[17].size = 20;
        CElemeBaseAttrModel* div = AddDiv(view);
        CFontStyle centred;
        centred.alignment = TextAlign::Center;
        centred.size = 16;
        CStyleModelHandle setter;
        // The handle has to know its element and view before SetFont, which then gives the box the
        // centred font of size 16.
        setter.BindPage(div, &view);
        setter.SetFont(&centred);
        view.GetSelection().Add(div, false);
        window.GetHead().RefreshItemStates();
        harness.Pump();

        harness.WhenIdle(
            [&] {
                // Used without a null check because the condition below lets the step run just
                // while this dialog is active.
                CNDialogStyle* dialog = ActiveDialog<CNDialogStyle>();
                // Lets pending painting finish, so that the comparison sees the complete dialog.
                harness.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "style-editor-font", kTolerance));
                harness.Advance(kApartMs);
                harness.Click(dialog->m_hWnd, Centre(dialog->CancelRect()));
            },
            [] { return ActiveDialog<CNDialogStyle>() != nullptr; });
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemFont);
        CUITxtIcoButtom& strip = window.GetHead().Strip(place.strip);
        harness.Advance(kApartMs);
        harness.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        harness.Pump();

        harness.WhenIdle(
            [&] {
                CNDialogPublicStyle* dialog = ActiveDialog<CNDialogPublicStyle>();
                // The row is found by its label and not by position. Its rectangle belongs to the
                // tree's window, so the click goes there and not to the dialog.
                for (TreeItem* item : dialog->GetTree()->GetRoots()) {
                    if (item->text == L"SPAN") {
                        harness.Advance(kApartMs);
                        harness.Click(dialog->GetTree()->m_hWnd, Centre(item->rowRect));
                    }
                }
                harness.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "public-style", kTolerance));
                harness.Advance(kApartMs);
                harness.Click(dialog->m_hWnd, Centre(dialog->CancelRect()));
            },
            [] { return ActiveDialog<CNDialogPublicStyle>() != nullptr; });
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        // Opens the dialog from the page's command, where the test above takes the project's.
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdPageCommonStyles));
        harness.Pump();
        // The comparisons sit inside the queued steps. If a dialog failed to open, its step would
        // still be pending and its picture unchecked, and this line is what reports it.
        EXPECT_EQ(harness.PendingSteps(), 0u);
    });
}

}
