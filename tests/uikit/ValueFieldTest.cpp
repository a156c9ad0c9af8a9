/*
 * These tests drive two controls through simulated windows, clicks and keys. A fixture holds a
 * value field with its number edit and unit edit; the tests set the edits' texts and read the
 * result back, or set a value and read the texts, and look at which notices reach the parent
 * window. The last test clicks cells of an anchor picker and checks the chosen cell, the pixels on
 * screen and the arrow frame picked for a pair of cells.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CAdjustPosView.h"
#include "uikit/controls/CUWndElemeValue.h"

#include <gtest/gtest.h>

using tavrotest::Notice;
using tavrotest::NoticeParent;

namespace value_field_test {

using namespace os;

class ValueFieldTest : public testing::Test {
protected:
    // Declared first so that it is destroyed last: the field and its parent go while the harness
    // is still there.
    TestHarness harness_;
    NoticeParent parent_{{100, 100, 500, 300}};
    CUWndElemeValue field_;

    // Kept apart from construction so that a test can set options on the field before its windows
    // are created.
    void Build()
    {
        field_.SetLabel(L"宽度", 10, CUIEdit::kLabelLeft, 40, 1, CUIEdit::kNumber);
        field_.AddKeyword(L"auto", 7);
        field_.Create(&parent_, {10, 10, 210, 40}, 300);
    }
};

TEST_F(ValueFieldTest, ReadsNumbersWithTheChosenUnitAndKeywords)
{
    Build();
    // The field's own id is 300; its two edits are expected at 300 + 100 and 300 + 101.
    EXPECT_EQ(field_.ValueEdit().GetDlgCtrlID(), 400);
    ASSERT_NE(field_.UnitEdit(), nullptr);
    EXPECT_EQ(field_.UnitEdit()->GetDlgCtrlID(), 401);
    EXPECT_EQ(field_.UnitEdit()->GetOptions().size(), 2u);

    struct Case {
        const wchar_t* text;
        const wchar_t* unit;
        int result;
        std::int32_t unitCode;
        float value;
    };
    // A unit typed into the number text makes it unreadable, as "12px" shows, while a keyword
    // succeeds with the unit left Unset, which is how a caller tells it from a number.
    const Case cases[] = {{L"12", L"%", 1, UnitCode::Percent, 12},
                          {L"12", L"px", 1, UnitCode::Px, 12},
                          {L"12px", L"px", 0, UnitCode::Unset, 0},
                          {L"auto", L"px", 1, UnitCode::Unset, 0},
                          {L"", L"px", 0, UnitCode::Unset, 0},
                          {L"wide", L"px", 0, UnitCode::Unset, 0}};
    for (const Case& c : cases) {
        field_.ValueEdit().SetText(c.text, false);
        field_.UnitEdit()->SetText(c.unit, false);
        CUnitValue value;
        std::wstring text;
        EXPECT_EQ(field_.GetValue(&value, &text), c.result) << os::ToUtf8(c.text);
        EXPECT_EQ(value.unit, c.unitCode) << os::ToUtf8(c.text);
        EXPECT_EQ(text, c.text);
        if (c.unitCode != UnitCode::Unset)
            EXPECT_FLOAT_EQ(value.value, c.value);
    }
}

TEST_F(ValueFieldTest, ShowsLengthsAndTheFallback)
{
    Build();
    CUnitValue half;
    half.value = 1.5f;
    half.intPart = 1;
    half.fracPart = 0.5f;
    half.unit = UnitCode::Percent;
    field_.SetValue(&half, L"");
    EXPECT_EQ(field_.ValueEdit().GetText(), L"1.5");
    EXPECT_EQ(field_.UnitEdit()->GetText(), L"%");
    // Without a value the fallback text goes into the number edit, and the unit stays at the % of
    // the call before.
    field_.SetValue(nullptr, L"自动");
    EXPECT_EQ(field_.ValueEdit().GetText(), L"自动");
    EXPECT_EQ(field_.UnitEdit()->GetText(), L"%");
}

TEST_F(ValueFieldTest, EditNoticesGoOnWithTheFieldAsSender)
{
    Build();
    harness_.Click(field_.ValueEdit().m_hWnd, POINT{100, 15});
    harness_.Type(L"3");
    int relayed = 0;
    for (const Notice& n : parent_.notices) {
        EXPECT_NE(n.message, ToolkitMsg::EditFocusLost);
        // The lParam must be the field, not its inner edit, for the notice to count.
        if (n.message == ToolkitMsg::EditChanged && n.lParam == reinterpret_cast<LPARAM>(&field_))
            ++relayed;
    }
    EXPECT_EQ(relayed, 1);
}

TEST_F(ValueFieldTest, PercentCanBeLeftOut)
{
    field_.SetPercentAllowed(false);
    Build();
    EXPECT_EQ(field_.UnitEdit()->GetOptions().size(), 1u);
}

TEST(AnchorPicker, MarkerAndArrowsAroundTheChosenCell)
{
    TestHarness harness;
    NoticeParent parent({100, 100, 400, 300});
    CAdjustPosView picker;
    picker.Create(&parent, {10, 10, 130, 130});
    EXPECT_EQ(picker.GetDlgCtrlID(), int(CAdjustPosView::kControlId));
    harness.Click(picker.m_hWnd, POINT{60, 60});
    EXPECT_EQ(picker.GetSelectedCell(), 4);
    harness.Pump();
    // The parent sits at 100, 100 and the picker at 10, 10 inside it, so picker point 60, 60 is
    // screen point 170, 170. The mask drops the top byte.
    auto pixel = [&](int x, int y) { return harness.ScreenPixel(110 + x, 110 + y) & 0xFFFFFF; };
    EXPECT_EQ(pixel(60, 60), 0x2149FFu);             // the marker in the centre cell
    EXPECT_EQ(pixel(20 + 40, 16) & 0xFF, 0x39u);     // the up arrow's shaft above it
    EXPECT_EQ(pixel(80 + 28, 60) & 0xFF, 0x39u);     // the right arrow's tip beside it

    harness.Click(picker.m_hWnd, POINT{10, 10});
    EXPECT_EQ(picker.GetSelectedCell(), 0);
    int arrows = 0;
    // Cell 0 is a corner and touches three other cells, which fits the count; cell 8, the opposite
    // corner, gets -1.
    for (int cell = 0; cell < 9; ++cell)
        arrows += CAdjustPosView::FrameFor(0, cell) >= 0;
    EXPECT_EQ(arrows, 3);
    EXPECT_EQ(CAdjustPosView::FrameFor(0, 8), -1);
    EXPECT_EQ(CAdjustPosView::FrameFor(4, 2), 5);
}

}
