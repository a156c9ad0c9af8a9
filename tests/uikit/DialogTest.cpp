/*
 * Runs modal dialogs, message boxes, attached popups and a corner toast on a 1600 x 900 screen and
 * checks their placement, shadows, focus and results. RunModal does not return until the dialog
 * ends, so a test first gives WhenIdle its steps and a condition that holds once the dialog is
 * visible. The last step presses a button or key that closes the dialog, and RunModal then returns
 * the result to check. The main window, floating panes, shadows and attached windows are shared
 * through UIToolkit(), so the fixture resets what it set there.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUIAlert.h"
#include "uikit/base/CUIDialogRightButtomWnd.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/CUIWndShadow.h"
#include "uikit/base/ToolkitMessages.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;

namespace dialog_test {

using namespace os;

POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class SizedDialog : public CUIDialogShadow {
public:
    bool OnInitDialog() override
    {
        // Sets the content size and title before the base class initialises the dialog. The window
        // comes out 80 higher than the content: 200 becomes 280.
        SetContentSize(300, 200);
        SetTitle(L"页面设置");
        return CUIDialogShadow::OnInitDialog();
    }
};

// A white main window filling the screen, known to the application.
class DialogTest : public testing::Test {
protected:
    TestHarness harness_;
    NoticeParent main_{{0, 0, 1600, 900}};

    DialogTest() { UIToolkit().mainWindow = &main_; }
    ~DialogTest() override
    {
        // Runs before main_ is destroyed, so the toolkit does not keep a pointer to a dead window.
        // The pane handles belong to windows local to a test, which are already gone by now.
        UIToolkit().mainWindow = nullptr;
        UIToolkit().floatingPanes.clear();
    }

    // Tests the handle first, because the condition is also polled while the dialog has no window
    // yet.
    bool Running(const CUIDialogShadow& dialog) const { return dialog.m_hWnd && IsWindowVisible(dialog.m_hWnd); }
};

TEST_F(DialogTest, DialogOverTheBackdropIsCentredWithItsShadow)
{
    SizedDialog dialog;
    harness_.WhenIdle(
        [&] {
            // Centred on the screen: (1600 - 300) / 2 = 650 and (900 - 280) / 2 = 310.
            EXPECT_EQ(dialog.GetWindowRect(), (RECT{650, 310, 950, 590}));
            HWND shadow = UIToolkit().shadows.at(dialog.m_hWnd);
            RECT shadowRect;
            GetWindowRect(shadow, &shadowRect);
            // The shadow is a window of its own, found by the dialog's handle, and reaches 10
            // pixels beyond it on each side.
            EXPECT_EQ(shadowRect, (RECT{640, 300, 960, 600}));
            EXPECT_FALSE(main_.IsWindowEnabled());
            // The main window shows dimmed through the veil.
            std::uint32_t pixel = harness_.ScreenPixel(20, 20);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((pixel >> shift) & 0xFF), 247, 1);
            EXPECT_TRUE(dialog.IsOkShown() && dialog.IsCancelShown());
            // The window is 280 high, so OK must start inside the button bar at its bottom.
            EXPECT_GE(dialog.OkRect().top, 280 - CUIDialogShadow::kButtonBarHeight);
            harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
        },
        [&] { return Running(dialog); });
    EXPECT_EQ(dialog.RunModal(true), IDOK);
    EXPECT_TRUE(main_.IsWindowEnabled());

    SizedDialog again;
    harness_.WhenIdle([&] { harness_.Click(again.m_hWnd, Centre(again.CloseRect())); }, [&] { return Running(again); });
    // Closing with the corner button gives the same result as Cancel.
    EXPECT_EQ(again.RunModal(true), IDCANCEL);
}

TEST_F(DialogTest, FloatingPanesDisabledBeforeStayDisabled)
{
    NoticeParent enabledPane({10, 10, 60, 60});
    NoticeParent disabledPane({70, 10, 120, 60});
    // Disabled before the dialog opens. Enabling every listed pane on close would wrongly wake
    // this one, so the earlier state has to be kept.
    disabledPane.EnableWindow(false);
    UIToolkit().floatingPanes = {enabledPane.m_hWnd, disabledPane.m_hWnd};
    SizedDialog dialog;
    harness_.WhenIdle(
        [&] {
            EXPECT_FALSE(enabledPane.IsWindowEnabled());
            harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
        },
        [&] { return Running(dialog); });
    EXPECT_EQ(dialog.RunModal(false), IDCANCEL);
    EXPECT_TRUE(enabledPane.IsWindowEnabled());
    EXPECT_FALSE(disabledPane.IsWindowEnabled());
}

TEST_F(DialogTest, AttachedPopupFollowsACaptionDrag)
{
    SizedDialog dialog;
    CUIWndShadow popup;
    harness_.WhenIdle(
        [&] {
            ASSERT_TRUE(popup.Create(&dialog, SW_SHOWNA));
            popup.MoveTo(100, 100, 50, 40, false);
            // Posted rather than sent, so the dialog learns of the popup only in the pump below.
            // The drag must come after it.
            PostMessage(dialog.m_hWnd, ToolkitMsg::AttachWindow, 0, reinterpret_cast<LPARAM>(popup.m_hWnd));
            harness_.Pump();
            const RECT before = dialog.GetWindowRect();
            // Grabs the caption 10 pixels below the top and moves by (100, 50). The popup must
            // shift by the same amount, from (100, 100) to (200, 150), with its size unchanged.
            harness_.Drag({before.left + 40, before.top + 10}, {before.left + 140, before.top + 60});
            const RECT after = dialog.GetWindowRect();
            EXPECT_EQ(after.left - before.left, 100);
            EXPECT_EQ(after.top - before.top, 50);
            EXPECT_EQ(popup.GetWindowRect(), (RECT{200, 150, 250, 190}));
            harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
        },
        [&] { return Running(dialog); });
    EXPECT_EQ(dialog.RunModal(false), IDCANCEL);
    // Closing the dialog also removes its entry from the attached windows.
    EXPECT_EQ(UIToolkit().attachedWindows.count(dialog.m_hWnd), 0u);
}

TEST_F(DialogTest, HidingAPopupHidesItsShadow)
{
    // Owners hide their drop lists with a plain ShowWindow; a shadow left
    // behind would frame an empty spot on the screen.
    SizedDialog dialog;
    CUIWndShadow popup;
    harness_.WhenIdle(
        [&] {
            ASSERT_TRUE(popup.Create(&dialog, SW_HIDE));
            popup.MoveTo(RECT{100, 100, 150, 140}, true);
            popup.ShowPopup(SW_SHOW);
            // The same shadow handle is checked after each step, so it must be hidden and shown
            // again, not replaced by another window.
            const HWND shadow = UIToolkit().shadows.at(popup.m_hWnd);
            EXPECT_TRUE(IsWindowVisible(shadow));
            popup.ShowWindow(SW_HIDE);
            EXPECT_FALSE(IsWindowVisible(shadow));
            popup.ShowPopup(SW_SHOW);
            EXPECT_TRUE(IsWindowVisible(shadow));
            harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
        },
        [&] { return Running(dialog); });
    EXPECT_EQ(dialog.RunModal(false), IDCANCEL);
}

TEST_F(DialogTest, MessageBoxLayout)
{
    struct Case {
        std::wstring text;
        int mode;
        SIZE size;
        int textTop;
    };
    std::wstring tenLines = L"一";
    for (int i = 2; i <= 10; ++i)
        tenLines += L"\r\n第" + std::to_wstring(i) + L"行";
    // A zero size means the height is worked out from the line height, and a text top of -1 means
    // the text is centred.
    const Case cases[] = {{L"项目已保存。", CUIDialogShadow::kOkOnly, {200, 170}, -1},
                          {tenLines, CUIDialogShadow::kBothButtons, {0, 0}, 50}};
    for (const Case& c : cases) {
        CUIAlert alert(c.text, c.mode);
        harness_.WhenIdle(
            [&] {
                RECT window = alert.GetWindowRect();
                // The font decides the line height, so the tall box is computed: a line height of
                // 16 would give (16 + 6) * 10 + 40 + 80 = 340.
                if (c.size.cx)
                    EXPECT_EQ((SIZE{window.Width(), window.Height()}), c.size);
                else
                    EXPECT_EQ(window.Height(), (alert.LineHeight() + 6) * 10 + 40 + 80);
                // The short box has 170 - 80 = 90 for its content. With a line height of 16 the
                // text would start at (90 - 22) / 2 + 30 = 64; ten lines start at the fixed 50.
                if (c.textTop >= 0)
                    EXPECT_EQ(alert.TextTop(), c.textTop);
                else
                    EXPECT_EQ(alert.TextTop(), (90 - (alert.LineHeight() + 6)) / 2 + 30);
                EXPECT_EQ(alert.IsCancelShown(), c.mode == CUIDialogShadow::kBothButtons);
                harness_.Click(alert.m_hWnd, Centre(alert.OkRect()));
            },
            [&] { return Running(alert); });
        EXPECT_EQ(alert.RunModal(true), IDOK);
    }
}

TEST_F(DialogTest, AlertOverBackdropPicture)
{
    // A notice shows the hint, an error the error sign.
    const struct {
        const char* golden;
        const wchar_t* text;
        unsigned icon;
    } cases[] = {{"alert-over-backdrop", L"项目已保存。", 0}, {"alert-error-over-backdrop", L"磁盘已满。", kPromptIconError}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        CUIAlert alert(c.text, CUIDialogShadow::kOkOnly, c.icon);
        harness_.WhenIdle(
            [&] {
                // The 200 x 170 box is centred at (700, 365), and the compared area adds 20 pixels
                // on each side to take in the shadow and some backdrop.
                EXPECT_TRUE(
                    tavrotest::ScreenMatchesGolden("uikit", c.golden, {24, 40}, RECT{680, 345, 920, 555}));
                // No button has been focused with Tab here, so Enter means OK.
                harness_.PressKey(VK_RETURN);
            },
            [&] { return Running(alert); });
        EXPECT_EQ(alert.RunModal(true), IDOK);
    }
}

// Tab walks the bar's 确定 and 取消 in turn (round again, and back with
// Shift+Tab); Enter on the focused 取消 cancels instead of running OK.
TEST_F(DialogTest, TabWalksTheBarButtonsAndEnterPressesTheFocusedOne)
{
    CUIAlert alert(L"删除这个页面吗？", CUIDialogShadow::kBothButtons);
    struct Step {
        bool shift;
        bool okFocused;
        bool cancelFocused;
    };
    // The third step wraps from Cancel round to OK, and the last goes backwards from OK to Cancel.
    // The steps depend on each other and end on Cancel for the Enter that follows.
    const Step steps[] = {{false, true, false}, {false, false, true}, {false, true, false}, {true, false, true}};
    harness_.WhenIdle(
        [&] {
            for (const Step& step : steps) {
                // Shift is held down only around this Tab, so the next key is not affected.
                if (step.shift)
                    harness_.KeyDown(VK_SHIFT);
                harness_.PressKey(VK_TAB);
                if (step.shift)
                    harness_.KeyUp(VK_SHIFT);
                harness_.Pump();
                EXPECT_EQ(alert.IsOkFocused(), step.okFocused);
                EXPECT_EQ(alert.IsCancelFocused(), step.cancelFocused);
            }
            harness_.PressKey(VK_RETURN);
        },
        [&] { return Running(alert); });
    EXPECT_EQ(alert.RunModal(true), IDCANCEL);
}

TEST_F(DialogTest, ToolkitPromptsGoThroughTheMessageBox)
{
    // Swapping in an empty handler is how the current one is read here. It is put back at once and
    // restored again at the end, so other tests keep their prompts.
    PromptHandler before = SetPromptHandler({});
    SetPromptHandler(before);
    CUIAlert::InstallPromptHandler();
    // AskUser creates its box itself, so there is no dialog object to ask. The condition looks for
    // an active window that has no title, has a shadow and finds the mouse not captured.
    harness_.WhenIdle([&] { harness_.PressKey(VK_ESCAPE); },
                      [&] { return GetActiveWindow() && GetWindowText(GetActiveWindow()).empty() && GetCapture() == nullptr
                                   && UIToolkit().shadows.count(GetActiveWindow()); });
    // Esc on a yes/no question counts as No.
    EXPECT_EQ(AskUser({L"删除这个页面吗？", L"", kPromptYesNo, PromptStyle::Toolkit}), PromptAnswer::No);
    SetPromptHandler(before);
}

// Content of a toast that asks for 200 x 100.
class ToastContent : public os::TypedWnd<CWnd> {
protected:
    LRESULT OnUserMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        // The size is written through the pointer in lParam, and 1 is returned to say it was
        // answered. Other messages get the default handling.
        if (message != ToolkitMsg::ContentSize)
            return DefaultHandling();
        *reinterpret_cast<SIZE*>(lParam) = {200, 100};
        return 1;
    }
};

TEST_F(DialogTest, ToastSitsInTheCornerOfTheWorkArea)
{
    CUIDialogRightButtomWnd toast(&main_);
    ASSERT_TRUE(toast.Create());
    // The window class must be registered before CreateEx can use its name.
    CUIBaseWnd::RegisterWndClass(L"ToastContent");
    ToastContent content;
    content.CreateEx(0, L"ToastContent", L"", WS_CHILD | WS_VISIBLE, {0, 0, 200, 100}, toast.m_hWnd, 1);
    EXPECT_TRUE(toast.ShowFor(content));
    // The toast takes the 200 x 100 size of its content and keeps 10 pixels from the right and
    // bottom edges: 1600 - 10 = 1590 and 900 - 10 = 890.
    EXPECT_EQ(toast.GetWindowRect(), (RECT{1390, 790, 1590, 890}));
    EXPECT_TRUE(toast.IsWindowVisible());
    RECT shadow;
    GetWindowRect(UIToolkit().shadows.at(toast.m_hWnd), &shadow);
    // The shadow's 10 pixels fill that gap exactly, ending at the screen's corner.
    EXPECT_EQ(shadow, (RECT{1380, 780, 1600, 900}));
}

}
