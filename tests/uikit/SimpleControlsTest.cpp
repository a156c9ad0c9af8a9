/*
 * Checks labels, lines and integer parsing as a user or parent window meets them: cursor changes,
 * click notices, Esc handling and painted pixels. Labels get their text and look before Create,
 * then the harness moves the mouse or presses keys and the tests read back window state or the
 * screen. Painted results are read only after Pump has let the windows repaint.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/CDialogEx.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUILine.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/ToolkitMessages.h"

#include <gtest/gtest.h>

using tavrotest::NoticeParent;

namespace simple_controls_test {

using namespace os;

// The parent is declared first, so both labels are destroyed before the window that holds them.
// The labels differ in text, position, id and cursor kind, and only the link asks for the hand.
struct TwoLabels {
    NoticeParent parent{{100, 100, 500, 300}};
    CUIText plain;
    CUIText link;

    TwoLabels()
    {
        plain.SetText(L"名称", 0, L"", kNoColor, 12);
        plain.Create(&parent, {10, 10, 110, 30}, 201);
        link.SetText(L"打开", 0, L"", kNoColor, 12);
        link.SetCursorKind(kCursorHand);
        link.Create(&parent, {10, 50, 110, 70}, 202);
    }
};

TEST(SimpleControls, EachLabelHasItsOwnClassAndCursor)
{
    TestHarness harness;
    TwoLabels ui;
    // Windows keeps the class cursor per window class, so two labels sharing a class would change
    // each other's cursor. The names differ but both begin with CUIText, which is what rfind at
    // position 0 returning 0 proves.
    EXPECT_NE(GetClassName(ui.plain.m_hWnd), GetClassName(ui.link.m_hWnd));
    EXPECT_EQ(GetClassName(ui.plain.m_hWnd).rfind(L"CUIText", 0), 0u);

    const HCURSOR hand = LoadCursor(IDC_HAND);
    const HCURSOR arrow = LoadCursor(IDC_ARROW);
    harness.MoveTo(ui.link.m_hWnd);
    EXPECT_EQ(harness.Cursor(), hand);
    EXPECT_EQ(HCURSOR(GetClassLongPtr(ui.link.m_hWnd, GCL_HCURSOR)), hand);
    EXPECT_NE(HCURSOR(GetClassLongPtr(ui.plain.m_hWnd, GCL_HCURSOR)), hand);

    // Leaving the link puts the arrow back both in its class and in its own cursor kind, so the
    // hand must be restored on the next entry.
    harness.MoveTo(ui.plain.m_hWnd);
    EXPECT_EQ(harness.Cursor(), arrow);
    EXPECT_EQ(HCURSOR(GetClassLongPtr(ui.link.m_hWnd, GCL_HCURSOR)), arrow);
    EXPECT_EQ(ui.link.GetCursorKind(), kCursorArrow);

    // Back over the link the hand comes again.
    harness.MoveTo(ui.link.m_hWnd);
    EXPECT_EQ(harness.Cursor(), hand);
}

TEST(SimpleControls, ClickingALabelTellsTheParent)
{
    TestHarness harness;
    TwoLabels ui;
    harness.Click(ui.link.m_hWnd);
    ASSERT_EQ(ui.parent.notices.size(), 1u);
    EXPECT_EQ(ui.parent.notices[0].message, ToolkitMsg::LabelClicked);
    EXPECT_EQ(ui.parent.notices[0].wParam, 0u);
    // The notice carries the address of the label itself, so a parent with several labels can tell
    // which one was clicked, here by its id.
    EXPECT_EQ(ui.parent.notices[0].lParam, reinterpret_cast<LPARAM>(&ui.link));
    EXPECT_EQ(reinterpret_cast<CUControls*>(ui.parent.notices[0].lParam)->GetID(), 202u);
}

TEST(SimpleControls, EscapeInAControlLeavesItsDialogOpen)
{
    TestHarness harness;
    CDialogEx dialog;
    ASSERT_TRUE(dialog.Create(CDialogEx::kEmptyPopupTemplate, nullptr));
    dialog.MoveWindow({100, 100, 400, 300});
    dialog.ShowWindow(SW_SHOW);
    CUIText label;
    label.Create(&dialog, {10, 10, 100, 30}, 301);
    label.SetFocus();

    // The focused label receives this Esc, and the dialog must neither close nor hide.
    harness.PressKey(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    EXPECT_TRUE(dialog.IsWindowVisible());

    // Without a toolkit control in the way, Esc closes the dialog.
    dialog.SetFocus();
    harness.PressKey(VK_ESCAPE);
    // Passes whether Esc hid the dialog or destroyed its window.
    EXPECT_FALSE(dialog.IsWindowVisible() && IsWindow(dialog.m_hWnd));
}

TEST(SimpleControls, ParseIntAcceptsOnlyWholeNumbersInRange)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    };
    // Accepted are an optional minus and digits, leading zeros included, up to the largest int. A
    // plus sign, a space, trailing letters, a lone minus, empty text and a number too big for int
    // all fail and give 0.
    const Case cases[] = {{L"-0012", true, -12}, {L"0", true, 0},      {L"2147483647", true, 2147483647},
                          {L"", false, 0},       {L"+5", false, 0},    {L"12a", false, 0},
                          {L" 7", false, 0},     {L"-", false, 0},     {L"99999999999", false, 0}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a ParseInt that left ok untouched
        // would fail the check.
        bool ok = !c.ok;
        EXPECT_EQ(CUIBaseWnd::ParseInt(c.text, &ok), c.value) << os::ToUtf8(c.text);
        EXPECT_EQ(ok, c.ok) << os::ToUtf8(c.text);
    }
}

TEST(SimpleControls, LabelTextMeasuredOnceAndDisabledLookIsGrey)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 300, 100});
    CUIText label;
    label.SetText(L"已保存", 0, L"", os::RGB(255, 0, 0), 12);
    label.SetLineColor(os::RGB(0, 0, 255));
    label.Create(&parent, {10, 10, 210, 40}, 1);
    const SIZE measured = label.GetTextSize();
    EXPECT_GT(measured.cx, 20);
    // The size of a window that exists stays as first measured.
    label.SetText(L"一段长得多的文字内容", 0, L"", kNoColor, 12);
    // The second text is much longer, yet the size does not change; code that needs the size of a
    // new text cannot rely on this value after Create.
    EXPECT_EQ(label.GetTextSize(), measured);

    label.SetTextDefault(L"已保存", true);
    harness.Pump();
    // The label spans y 10 to 40, so 39 is its last pixel row, where the line is drawn.
    // ScreenPixel has red in the high byte, so blue reads 0x0000FF; the mask drops the top byte.
    EXPECT_EQ(harness.ScreenPixel(100, 39) & 0xFFFFFF, 0x0000FFu);
    // Disabling replaces the chosen line colour with grey.
    label.Enable(false, true);
    harness.Pump();
    EXPECT_EQ(harness.ScreenPixel(100, 39) & 0xFFFFFF, 0xA4A4A4u);
}

TEST(SimpleControls, LinePicture)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 240, 60}, os::RGB(246, 246, 246));
    CUIText label;
    label.SetText(L"页面属性 Page", 0, L"", kNoColor, 12);
    label.SetLineColor(os::RGB(238, 83, 21));
    label.SetVerticalCentring(true);
    label.Create(&parent, {10, 5, 230, 35}, 1);
    CUILine line;
    // From y 45 to 46, so the line is one pixel thick.
    line.Create(&parent, {10, 45, 230, 46}, 2, os::RGB(160, 160, 160));
    harness.Pump();
    // Compares the whole 240 x 60 parent with the stored picture, so a change to either control's
    // painting shows here.
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("uikit", "label-and-line", {24, 30}, RECT{0, 0, 240, 60}));
}

}
