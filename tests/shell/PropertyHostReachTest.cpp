// The element property host in the running main window: it sits in the
// right berth once a project is open, a click on the canvas fills its
// panes, the window menu's command and the canvas key toggle the font pane,
// and its picture with a styled box selected.
#include "support/MainWindowRun.h"
#include "PlacedBox.h"

#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/panes/CUIElemeProperty.h"
#include "model/CBoxSides.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "model/CPageData.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"

#include <gtest/gtest.h>

#include <functional>

namespace property_host_reach_test {

// Moved onto the harness clock before a click so that it falls a full second after the one before,
// well past the usual double-click time of 500 ms.
constexpr std::uint64_t kApartMs = 1000;
// One fixed id is enough because no test here places more than one box.
constexpr wchar_t kBoxId[] = L"0123456789abcdef0123456789ab5601";

// Googletest builds a new fixture for each test, so the harness, the window and the page start
// afresh each time. The helpers drive the interface through harness_ and pump it before they
// return, so a test can check results straight after a call.
class PropertyHostReach : public tavrotest::MainWindowFixture {
protected:
    // The body runs with page.qel open in the main window.
    void Run(const std::function<void(CTAVROSoftDlg&, CUIElemeProperty&, CPageView&)>& body)
    {
        // Declared outside the window run so that the project outlasts it; the lambda takes the
        // page path from it by reference.
        tavrotest::PageProject project({L"page.qel"});
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"page.qel");
            // Ownership of the page moves to the main view here, so the local pointer is empty
            // afterwards and the page is reached through the current view instead.
            window.GetMainView().OpenDocument(std::move(page), false);
            harness_.Pump();
            // The assertion returns from this lambda only: with no host the body is skipped, the
            // null pointer is never dereferenced, and the window run still comes to its end.
            ASSERT_NE(window.GetElemeProperty(), nullptr);
            body(window, *window.GetElemeProperty(), *TheApp().GetCurrentView());
        });
    }

    CElemeBaseAttrModel* Box(CPageView& view)
    {
        // The box covers page x 60 to 260 and y 60 to 160. The tests rely on this: (100, 100) hits
        // it and (500, 400) misses it.
        return tavrotest::PlaceBox(view, {.elementId = kBoxId, .left = 60, .top = 60, .width = 200, .height = 100,
                                          .rowId = L"row1", .htmlId = L"hero"});
    }

    // A click on the canvas at a page point.
    void ClickPage(CPageView& view, int pageX, int pageY)
    {
        CWorkView& canvas = *view.GetWorkView();
        // The repaint is pumped through before the page rectangle, scroll and zoom are read, so
        // the click is worked out from the state that follows it.
        canvas.Invalidate(false);
        harness_.Pump();
        const CIntRect page = canvas.GetPageRect();
        const os::POINT scroll = canvas.GetScroll();
        const float zoom = canvas.GetZoomFactor();
        harness_.Advance(kApartMs);
        // Page units are scaled by the zoom, cut to whole pixels, then shifted by the page's
        // origin less the scroll. With page.left 20, scroll.x 5 and zoom 1.5, page x 100 becomes
        // 20 - 5 + 150 = 165.
        harness_.Click(canvas.m_hWnd, os::POINT{page.left - scroll.x + int(float(pageX) * zoom),
                                                page.top - scroll.y + int(float(pageY) * zoom)});
        harness_.Pump();
    }

    void ClickCaption(CUIDockPane& pane)
    {
        harness_.Advance(kApartMs);
        // A fixed client point, so this holds only while the caption covers x 40, y 15 and no
        // caption button lies there.
        harness_.Click(pane.m_hWnd, os::POINT{40, 15});
        harness_.Pump();
    }

    // Opens the menu with the caption button, finds the row by its text and clicks where that row
    // is drawn. A failed assertion leaves this helper only, so the caller must check the outcome
    // itself.
    void ChooseFromCaptionMenu(CUIDockPane& pane, const std::wstring& text)
    {
        const os::RECT button = pane.CaptionButton();
        harness_.Advance(kApartMs);
        harness_.Click(pane.m_hWnd, os::POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        harness_.Pump();
        CUIDrop* menu = pane.CaptionMenu();
        ASSERT_NE(menu, nullptr);
        const auto& options = pane.MenuOptions();
        int row = 0;
        // Stops at the first row with this text. With no match, row ends equal to the number of
        // options, which the assertion below catches.
        while (row < int(options.size()) && options[row].text != text)
            ++row;
        ASSERT_LT(row, int(options.size()));
        // The row's place is computed from the text height. With text 14 high a row is 24, so the
        // middle of row 2 lies 5 + 48 + 12 = 65 below the top of the drop. A change to the menu's
        // padding must be followed here.
        const int rowHeight = pane.GetTextSize().cy + 10;
        const os::RECT drop = menu->GetWindowRect();
        // GetWindowRect gives screen coordinates, hence ClickAt, which takes no window handle.
        harness_.ClickAt({drop.left + 30, drop.top + 5 + row * rowHeight + rowHeight / 2});
        harness_.Pump();
    }

    void CanvasKey(CPageView& view, int key)
    {
        // The key goes to the focused window, so the canvas must have the focus first. Ctrl is
        // released again so that later input is not taken as a Ctrl combination.
        os::SetFocus(view.GetWorkView()->m_hWnd);
        harness_.KeyDown(os::VK_CONTROL);
        harness_.PressKey(key);
        harness_.KeyUp(os::VK_CONTROL);
        harness_.Pump();
    }

    os::TestHarness harness_;
};

TEST_F(PropertyHostReach, RightBerthHoldsTheHostThatFollowsTheCanvas)
{
    Run([&](CTAVROSoftDlg& window, CUIElemeProperty& host, CPageView& view) {
        EXPECT_EQ(host.GetParent(), &window.RightBerth());
        EXPECT_TRUE(host.IsWindowVisible());
        // Compared by address: the pane registered under each id must be the very object the host
        // holds, not another of the same type.
        EXPECT_EQ(TheApp().GetPaneById(CUICommonProperty::kPaneId), &host.Common());
        EXPECT_EQ(TheApp().GetPaneById(CUIObjectProperty::kPaneId), &host.Object());
        EXPECT_EQ(TheApp().GetPaneById(CUIFontProperty::kPaneId), &host.Font());

        CElemeBaseAttrModel* box = Box(view);
        ClickPage(view, 100, 100);
        ASSERT_EQ(view.GetSelection().GetLast(), box);
        EXPECT_TRUE(host.Common().WidthEdit().IsEnabled());
        EXPECT_EQ(host.Common().HtmlIdEdit().GetText(), L"hero");
        // Checked against the model's own text instead of a literal, so the test does not fix how
        // a width is written.
        EXPECT_EQ(host.Common().WidthEdit().GetText(), box->GetWidthText());
        EXPECT_EQ(host.Font().GetText(), L"元素字体");

        // A commit reaches the page's history and title.
        host.Common().ClassEdit().SetText(L"main", true);
        // The end of editing is sent by hand, with the edit's address telling the pane which field
        // it was. SendMessage returns only after handling, so the model can be checked at once.
        host.Common().SendMessage(ToolkitMsg::EditFocusLost, 0, os::LPARAM(&host.Common().ClassEdit()));
        EXPECT_EQ(box->className, L"main");
        // Exactly one entry: the commit adds it, while placing and clicking the box must add none.
        EXPECT_EQ(view.GetHistory().GetCount(), 1);

        // A click on the empty page shows the page font.
        ClickPage(view, 500, 400);
        // The point lies outside the box, so no element is left whose width could be edited.
        EXPECT_FALSE(host.Common().WidthEdit().IsEnabled());
        EXPECT_EQ(host.Font().GetText(), L"页面字体");
    });
}

TEST_F(PropertyHostReach, WindowMenuCommandAndCanvasKeyToggleTheFontPane)
{
    Run([&](CTAVROSoftDlg& window, CUIElemeProperty& host, CPageView& view) {
        // The strip is looked up by its control id. The cast gives null if the window is missing
        // or of another type, and the assertion then ends the body before the pointer is used.
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        CUIFontProperty& font = host.Font();
        // The first round must close the pane and the second reopen it, which also shows that it
        // was open to begin with.
        for (const bool closed : {true, false}) {
            commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdFontPropertyPane));
            harness_.Pump();
            EXPECT_EQ(font.IsClosed(), closed);
            EXPECT_EQ(font.IsWindowVisible(), !closed);
        }
        // Ctrl+Q toggles the pane while it floats.
        ChooseFromCaptionMenu(font, L"浮动");
        // Without this stop, the key rounds below could pass on a docked pane and prove nothing
        // about a floating one.
        ASSERT_EQ(font.GetState(), CUIDockPane::kFloating);
        for (const bool closed : {true, false}) {
            CanvasKey(view, 'Q');
            EXPECT_EQ(font.IsClosed(), closed);
        }
    });
}

TEST_F(PropertyHostReach, PictureOfAStyledBoxSelected)
{
    Run([&](CTAVROSoftDlg& window, CUIElemeProperty& host, CPageView& view) {
        CElemeBaseAttrModel* box = Box(view);
        box->positioned = 1;
        box->position = std::make_unique<CBoxSides>();
        box->className = L"card";
        box->SetFont(std::make_unique<CFontStyle>());
        // The font and colour are written straight to the model before the click, so the panes
        // have to pick them up when the box is selected.
        box->GetFont()->opacity = 50;
        box->GetFont()->size = 14;
        box->GetFont()->weight = FontWeight::Bold;
        box->GetFont()->alignment = TextAlign::Center;
        box->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(30, 144, 255, 255);
        ClickCaption(host.Object());
        ClickPage(view, 100, 100);
        ASSERT_EQ(view.GetSelection().GetLast(), box);
        // One more pump lets pending painting finish before the screen is compared.
        harness_.Pump();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "property-host", {8, 400}));
    });
}

}
