/*
 * Exercises a multi-line text area, a loading bar and a tool tip with simulated keys, mouse and
 * time. The text area tests share a fixture that puts the area in a real dialog, because Enter and
 * Esc would otherwise act on that dialog. Keys go to the edit window inside the area, and the
 * results are read back as text, caret index and scroll state. The other two tests advance the
 * harness clock, then pump so that timers and painting take effect.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/CDialogEx.h"
#include "platform/os/Clipboard.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUILoading.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUIToolTipCtrl.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;

namespace text_area_test {

using namespace os;

// A border would also make the client area narrower, so this suits only windows without one.
bool ScrollBarShown(HWND hwnd)
{
    // The bar takes its width off the client area.
    RECT window;
    GetWindowRect(hwnd, &window);
    RECT client;
    GetClientRect(hwnd, &client);
    return client.Width() < window.Width();
}

// The area is declared after the dialog and so destroyed before it. Text set before Create must
// reach the edit window, which the first test relies on.
class TextAreaTest : public testing::Test {
protected:
    TestHarness harness_;
    CDialogEx dialog_;
    CUITextArea area_;
    HWND edit_ = nullptr;

    TextAreaTest()
    {
        dialog_.Create(CDialogEx::kEmptyPopupTemplate, nullptr);
        dialog_.MoveWindow({100, 100, 500, 400});
        dialog_.ShowWindow(SW_SHOW);
        area_.SetText(L"第一行");
        area_.Create(&dialog_, {10, 10, 310, 110}, 7);
        // Valid only after Create has made the inner edit window.
        edit_ = area_.Edit().m_hWnd;
        area_.SetFocus();
    }

    std::wstring Text() const
    {
        std::wstring text;
        area_.GetText(text);
        return text;
    }

    // Holds Ctrl down around the whole key press, as a real shortcut does.
    void Ctrl(int key)
    {
        harness_.KeyDown(VK_CONTROL);
        harness_.PressKey(key);
        harness_.KeyUp(VK_CONTROL);
    }
};

TEST_F(TextAreaTest, EnterInsertsABreakAtTheCaretAndEscKeepsTheDialog)
{
    EXPECT_EQ(GetDlgCtrlID(edit_), int(CUITextArea::kEditId));
    // Focus given to the area ends up in its edit window.
    EXPECT_EQ(harness_.Focus(), edit_);
    harness_.PressKey(VK_END);
    harness_.PressKey(VK_LEFT);
    harness_.PressKey(VK_RETURN);
    EXPECT_EQ(Text(), L"第一\r\n行");
    // End and Left put the caret at index 2. The break counts as two characters, so the caret then
    // stands at 4, at the start of the second line.
    EXPECT_EQ(area_.Edit().SelStart(), 4u);
    harness_.Type(L"二");
    EXPECT_EQ(Text(), L"第一\r\n二行");
    harness_.PressKey(VK_ESCAPE);
    EXPECT_TRUE(dialog_.IsWindowVisible());
}

TEST_F(TextAreaTest, TooManyLinesShowTheScrollBar)
{
    EXPECT_FALSE(ScrollBarShown(edit_));
    // Starting with one line, as many breaks as there are visible lines make one line too many.
    // The view must also scroll to keep the caret in sight.
    for (int i = 0; i < area_.VisibleLines(); ++i)
        harness_.PressKey(VK_RETURN);
    EXPECT_TRUE(ScrollBarShown(edit_));
    EXPECT_GT(area_.Edit().FirstVisibleLine(), 0);
}

TEST_F(TextAreaTest, EditingKeysAndTheClipboard)
{
    harness_.PressKey(VK_HOME);
    harness_.PressKey(VK_DELETE);
    EXPECT_EQ(Text(), L"一行");
    harness_.PressKey(VK_END);
    harness_.PressKey(VK_BACK);
    EXPECT_EQ(Text(), L"一");
    harness_.Type(L"abc");
    // Select all and cut empties the text and leaves it on the clipboard. Each paste puts the
    // caret after what it inserted, so two pastes join end to end.
    Ctrl('A');
    Ctrl('X');
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(Clipboard::GetText().value_or(L""), L"一abc");
    Ctrl('V');
    Ctrl('V');
    EXPECT_EQ(Text(), L"一abc一abc");
    // Shift with an arrow selects; typing replaces the selection.
    harness_.KeyDown(VK_SHIFT);
    harness_.PressKey(VK_LEFT);
    harness_.PressKey(VK_LEFT);
    harness_.KeyUp(VK_SHIFT);
    harness_.Type(L"Z");
    // Two Shift+Left presses select the last two characters, "bc", which Z replaces.
    EXPECT_EQ(Text(), L"一abc一aZ");
}

TEST_F(TextAreaTest, ClickPlacesTheCaret)
{
    area_.SetText(L"ab\r\ncd");
    harness_.Click(edit_, POINT{1, 2});
    EXPECT_EQ(area_.Edit().SelStart(), 0u);
    harness_.Click(edit_, POINT{200, area_.Edit().LineHeight() + 2});
    // A click right of the text goes to the end of that line: 2 letters, 2 for the break and 2
    // more letters make 6.
    EXPECT_EQ(area_.Edit().SelStart(), 6u);
    EXPECT_EQ(harness_.CaretWindow(), edit_);
    EXPECT_EQ(harness_.CaretPos().y, area_.Edit().LineHeight());
}

TEST(LoadingBar, ASweepTakes34TicksAndTheNextPaintsOverIt)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 300, 60});
    CUILoading loading;
    // Colours given after the window is made still paint the sweeps.
    loading.Create(&parent, {0, 0, 300, 20}, 1);
    loading.SetColors(RGB(255, 255, 255), RGB(238, 83, 21), RGB(57, 57, 57));
    loading.Start(100);
    // Progress grows by 3 per tick, so 33 ticks give 99 and the bar covers 297 of 300 pixels, past
    // x = 290.
    harness.Advance(33 * 100);
    harness.Pump();
    EXPECT_FLOAT_EQ(loading.Progress(), 99);
    EXPECT_EQ(loading.Phase(), -1);
    EXPECT_EQ(harness.ScreenPixel(290, 10) & 0xFFFFFF, 0xEE5315u);
    harness.Advance(100);
    harness.Pump();
    // The 34th tick would pass 100, so progress starts again at 0 and the phase flips from -1 to
    // 1, which selects the other sweep colour.
    EXPECT_FLOAT_EQ(loading.Progress(), 0);
    EXPECT_EQ(loading.Phase(), 1);
    // Twenty ticks bring the second sweep to about 60 percent, 180 pixels: x = 10 is repainted and
    // x = 290 still shows the first sweep.
    harness.Advance(20 * 100);
    harness.Pump();
    // The second sweep runs in the second colour over the first.
    EXPECT_EQ(harness.ScreenPixel(10, 10) & 0xFFFFFF, 0x393939u);
    EXPECT_EQ(harness.ScreenPixel(290, 10) & 0xFFFFFF, 0xEE5315u);
    loading.Stop();
    EXPECT_EQ(loading.Phase(), -1);
}

TEST(ToolTip, ShowsTheRegionTextAfterADelayAndPopsOutside)
{
    TestHarness harness;
    NoticeParent parent({100, 100, 400, 300});
    CUIToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    const RECT swatch{10, 10, 40, 40};
    tip.AddRegion(&swatch, L"#ff0000");
    // The mouse position is in screen coordinates while the region belongs to the parent's client
    // area: 120 - 100 = 20 lies inside the swatch.
    MSG move{parent.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {120, 120}};
    EXPECT_TRUE(tip.RelayMouse(&move));
    // Entering a region only starts the delay; the return value already says that the region was
    // hit.
    EXPECT_FALSE(tip.IsWindowVisible());
    harness.Advance(CUIToolTipCtrl::kShowDelayMs);
    harness.Pump();
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.CurrentText(), L"#ff0000");
    EXPECT_EQ(tip.GetWindowRect().top, 140);

    move.pt = {200, 200};
    // Outside every region the tip hides at once, without waiting for a timer.
    EXPECT_FALSE(tip.RelayMouse(&move));
    EXPECT_FALSE(tip.IsWindowVisible());
}

}
