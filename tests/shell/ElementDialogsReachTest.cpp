// The element dialogs as a user reaches them in the running main window:
// the element menu's "拆分(S)", Ctrl+P on the canvas, and the top strip's
// view-size and font commands.
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "editors/dialogs/CNDialogAdjustmentView.h"
#include "editors/dialogs/CNDialogEelemAttr.h"
#include "editors/dialogs/CNDialogElemeFont.h"
#include "editors/dialogs/CNDialogSplit.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItem.h"

#include <functional>
#include <optional>

namespace element_dialogs_reach_test {

// Opens dialogs by the routes a user takes, then proves by the dialog's class that the right one
// came up. The pictures fixture below builds on the same selected element.
class ElementDialogsReach : public tavrotest::MainWindowFixture {
protected:
    // An empty positioned DIV on the open page, selected alone.
    static CElemeBaseAttrModel* AddSelectedDiv(CPageView& view)
    {
        auto* element = new CElemeBaseAttrModel();
        element->kind = ElemeKind::Div;
        element->page = &view.GetPageData();
        // The rectangle runs from 20 to 120 and from 30 to 130, so it agrees with the width and
        // height of 100 set next. Change them together, or the element would carry two different
        // sizes.
        element->SetRect(20, 30, 120, 130);
        element->width = {100.0f, 100.0f, 100, 0.0f, UnitCode::Px};
        element->height = {100.0f, 100.0f, 100, 0.0f, UnitCode::Px};
        view.GetElements().push_back(element);
        view.GetDrawObject(*element);
        element->UpdateOffsetInParent();
        element->ResetLocalRect();
        // The selection is cleared first so that the new element is the only one the menu and the
        // dialogs work on.
        view.GetSelection().Clear(false);
        view.GetSelection().Add(element, false);
        return element;
    }

    // Runs the action and gives the dialog of that class it opened (closed
    // again at once), or null.
    template <class Dialog>
    Dialog* Opened(os::TestHarness& harness, const std::function<void()>& action)
    {
        // The condition stores the dialog here and the action after it reads it, so found is set
        // whenever EndDialog is called. A window of another class makes the cast give null, and
        // the wait goes on.
        Dialog* found = nullptr;
        // Registered before the action runs, because a modal dialog keeps the action from
        // returning until someone ends it.
        harness.WhenIdle([&] { found->EndDialog(os::IDCANCEL); },
                         [&] { return (found = dynamic_cast<Dialog*>(os::CWnd::FromHandlePermanent(harness.Active()))); });
        action();
        // Meant to be compared with null only: the dialog has been ended by now, and its object
        // may be gone along with the code that opened it.
        return found;
    }
};

TEST_F(ElementDialogsReach, MenuKeyAndCommandsOpenTheirDialogs)
{
    tavrotest::PageProject project({L"a.qel"});
    os::TestHarness harness;
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CMainView& main = window.GetMainView();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"a.qel");
        main.OpenDocument(std::move(page), false);
        CWorkView* canvas = main.GetActiveCanvas();
        CPageView* view = main.GetActivePageView();
        ASSERT_NE(canvas, nullptr);
        CElemeBaseAttrModel* div = AddSelectedDiv(*view);

        // The element menu, as the canvas opens it on a right-click, and a
        // click on its "拆分(S)" row.
        EXPECT_NE(Opened<CNDialogSplit>(harness,
                                        [&] {
                                            TheApp().ShowElementMenu(canvas, {60, 60}, view->GetSelection().GetList());
                                            // Lets the menu finish opening before its rows and
                                            // their rectangles are read.
                                            harness.Pump();
                                            const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(canvas);
                                            ASSERT_NE(menu, nullptr);
                                            // Stays empty if no row has the label or if the row is
                                            // disabled, so the assertion below fails instead of a
                                            // click landing at some arbitrary place.
                                            std::optional<os::POINT> at;
                                            for (const CUIMenuItem* item : menu->Items()) {
                                                if (item->label == L"拆分(S)" && item->enabled == 1)
                                                    at = harness.ScreenPoint(
                                                        menu->m_hWnd,
                                                        os::POINT{60, (item->rect.top + item->rect.bottom) / 2});
                                            }
                                            ASSERT_TRUE(at);
                                            // The pointer goes to the middle of the row's height
                                            // first, so the menu sees it over the row before the
                                            // click.
                                            harness.MoveTo(*at);
                                            harness.ClickAt(*at);
                                        }),
                  nullptr);

        // Ctrl+P on the canvas.
        EXPECT_NE(Opened<CNDialogEelemAttr>(harness,
                                            [&] {
                                                // The key goes to the focused window, so the canvas
                                                // needs the focus first. Ctrl is held down while P
                                                // is pressed and let go afterwards, so that it does
                                                // not affect later input.
                                                canvas->SetFocus();
                                                harness.KeyDown(os::VK_CONTROL);
                                                harness.PressKey('P');
                                                harness.KeyUp(os::VK_CONTROL);
                                            }),
                  nullptr);

        // A separate strip object is enough here, since its commands are run by id. This tests
        // what the commands open, not the strip's buttons.
        CUITopSysEnum strip;
        EXPECT_NE(Opened<CNDialogAdjustmentView>(harness, [&] { strip.ExecuteCommand(kCmdAdjustViewSize); }), nullptr);
        EXPECT_NE(Opened<CNDialogElemeFont>(harness, [&] { strip.ExecuteCommand(kCmdShowFontStyles); }), nullptr);
        // Every dialog was cancelled, so the split in particular must not have added children to
        // the element.
        EXPECT_EQ(div->children.size(), 0u);
        // A title without a star takes away any modified mark before the page closes.
        view->SetTitle(L"a.qel");
        main.CloseAllDocuments();
    });
}

// What the user sees of the dialogs over the main window filling the
// screen. Text edges may differ by a little between font builds.
constexpr tavrotest::PictureTolerance kDialogTolerance{8, 400};

// Compares the whole screen with stored pictures, so each test has to bring the window, the page,
// the selection and the pointer into the same state every time.
class ElementDialogPictures : public ElementDialogsReach {
protected:
    // Opens a page with a selected DIV in the main window and runs body.
    void OnPage(const std::function<void(CTAVROSoftDlg&, CPageView&)>& body)
    {
        // The project is a local of this method and outlives the main window's run, so the page
        // file exists for as long as the page is open.
        tavrotest::PageProject project({L"a.qel"});
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"a.qel");
            window.GetMainView().OpenDocument(std::move(page), false);
            CPageView* view = window.GetMainView().GetActivePageView();
            ASSERT_NE(view, nullptr);
            AddSelectedDiv(*view);
            // Messages are handled both before and after the full repaint, so the window behind
            // the dialog has settled before body opens it and takes the picture.
            harness_.Pump();
            window.RepaintAfterReopen();
            harness_.Pump();
            body(window, *view);
            view->SetTitle(L"a.qel");
            window.GetMainView().CloseAllDocuments();
        });
    }

    // The screen size is fixed because the stored pictures cover the whole screen. The harness is
    // a member so that the tests can use the one that OnPage runs the window with.
    os::TestHarness harness_{os::SIZE{1600, 900}};
};

TEST_F(ElementDialogPictures, SplitDialogWithTheHorizontalSplitChosen)
{
    OnPage([&](CTAVROSoftDlg&, CPageView&) {
        CNDialogSplit dialog;
        // Set up before RunModal, which does not return until the dialog is ended. The steps run
        // from inside its loop, once the vertical size hint exists and the window is visible.
        harness_.WhenIdle([&] {
            harness_.Click(dialog.Horizontal().toggle->m_hWnd);
            dialog.Horizontal().count->SetText(L"2", true);
            dialog.Horizontal().size->SetText(L"0", true);
            // Parks the pointer in the dialog's corner, so that no control is drawn as hovered
            // after the click on the toggle.
            harness_.MoveTo(harness_.ScreenPoint(dialog.m_hWnd, os::POINT{5, 5}));
            harness_.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "split-dialog", kDialogTolerance));
            // Without this, RunModal would never return and the test would hang.
            dialog.EndDialog(os::IDCANCEL);
        }, [&] { return dialog.Vertical().sizeHint && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    });
}

TEST_F(ElementDialogPictures, AttributeDialogWithThreeRowsAndThePointerOnTheSecond)
{
    OnPage([&](CTAVROSoftDlg&, CPageView& view) {
        CElemeBaseAttrModel* element = view.GetSelection().GetLast();
        // The attributes are set before the dialog is built on the element, so its grid has the
        // three rows when it first shows.
        element->attributes = {{L"href", L"a.html"}, {L"target", L"_blank"}, {L"title", L"首页"}};
        CNDialogEelemAttr dialog(element);
        harness_.WhenIdle([&] {
            CGridViewWnd& grid = dialog.GetGrid();
            // The middle of the second row lies one and a half rows below the header. With a
            // header of 30 and rows of 24, for example, y is 30 + 24 + 12 = 66.
            const int y = int(grid.GetHeaderHeight()) + grid.GetRowHeight() + grid.GetRowHeight() / 2;
            // The point is relative to the grid and not to the dialog, so it still hits the second
            // row if the grid is moved within the dialog.
            harness_.MoveTo(harness_.ScreenPoint(grid.m_hWnd, os::POINT{100, y}));
            harness_.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "element-attributes", kDialogTolerance));
            dialog.EndDialog(os::IDCANCEL);
        }, [&] { return dialog.GetGrid().m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    });
}

// An element without attributes: the grid shows its header when the
// dialog opens, not only after it is opened again.
TEST_F(ElementDialogPictures, AttributeDialogWithoutAttributesShowsItsHeader)
{
    OnPage([&](CTAVROSoftDlg&, CPageView& view) {
        CElemeBaseAttrModel* element = view.GetSelection().GetLast();
        element->attributes.clear();
        CNDialogEelemAttr dialog(element);
        harness_.WhenIdle([&] {
            // Checked the first time the dialog is idle, with no extra input or repaint, so a
            // header that is measured later would fail here. The height test names the cause more
            // clearly than a differing picture would.
            EXPECT_GT(dialog.GetGrid().GetHeaderHeight(), 0.0f);
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "element-attributes-empty", kDialogTolerance));
            dialog.EndDialog(os::IDCANCEL);
        }, [&] { return dialog.GetGrid().m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    });
}

}
