// Layout faults found through undo: a dragged flow child must leave its
// parent's overflow box where its children are, and a text measured for an
// automatic height must give a height of its own, whatever was measured
// before.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "OverflowExpectations.h"
#include "UndoPageFixture.h"
#include "canvas/CPageDraw.h"
#include "model/CActionChangeDataValue.h"
#include "model/CElementResizer.h"
#include "support/FixedMetricsDraw.h"

namespace layout_faults_test {

struct FlowMoveCase {
    const char* name;
    bool positionedParent;
    float dx;
    float dy;
};

void PrintTo(const FlowMoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class FlowChildMoveTest : public ::testing::TestWithParam<FlowMoveCase> {};

void Drag(UndoPage& page, CElemeBaseAttrModel* element, float dx, float dy)
{
    CPageSelection& selection = page.Selection();
    selection.Clear(false);
    selection.Add(element, false);
    selection.SaveBounds();
    selection.MoveBy(dx, dy);
    CIntRect out;
    ASSERT_TRUE(selection.EndDrag(out, true));
}

TEST_P(FlowChildMoveTest, TheParentKeepsItsOwnBoxThroughTheMoveItsUndoAndRedo)
{
    const FlowMoveCase& c = GetParam();
    UndoPage page;
    page.MakeCurrentView();
    CElemeBaseAttrModel* parent = c.positionedParent ? page.AddBox(nullptr, 0, 200, 600, 300, true)
                                                     : page.AddFlowBox(nullptr, 0, 200, 600, 300);
    CElemeBaseAttrModel* first = page.AddFlowBox(parent, 0, 200, 300, 50);
    page.AddFlowBox(parent, 0, 250, 300, 50);
    const std::string before = page.Dump();

    Drag(page, first, c.dx, c.dy);
    tavrotest::ExpectOverflowIsOwnBox(*parent);
    const std::string after = page.Dump();

    page.History().Undo();
    tavrotest::ExpectOverflowIsOwnBox(*parent);
    EXPECT_EQ(parent->GetDrawObject()->x, 0.0f);
    EXPECT_EQ(parent->GetDrawObject()->y, 200.0f);
    EXPECT_TRUE(SameBytes(page.Dump(), before));
    page.History().Redo();
    EXPECT_TRUE(SameBytes(page.Dump(), after));
}

INSTANTIATE_TEST_SUITE_P(Moves, FlowChildMoveTest,
    ::testing::Values(FlowMoveCase{"RightInAFlowParent", false, 150.0f, 0.0f},
        FlowMoveCase{"DownInAFlowParent", false, 0.0f, 30.0f},
        FlowMoveCase{"RightAndDownInAPositionedParent", true, 150.0f, 20.0f}),
    [](const ::testing::TestParamInfo<FlowMoveCase>& info) { return std::string(info.param.name); });

CUnitValue Length(std::int32_t unit, int value)
{
    return {static_cast<float>(value), static_cast<float>(value), value, 0.0f, unit};
}

// With the fixed metrics a line of the default font is 16 high and a CJK
// character 12 wide: the 200-wide box holds 16 of them on a line.
const std::wstring kOneLine = L"文字";
const std::wstring kThreeLines(40, L'字');

struct TextHeightCase {
    const char* name;
    bool positioned;
    int verticalPadding;  // top and bottom each
    int marginBottom;
    CUnitValue lineHeight;
    int oneLineHeight;  // content height of kOneLine; kThreeLines has three times it
};

void PrintTo(const TextHeightCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextHeightTest : public ::testing::TestWithParam<TextHeightCase> {};

CElemeBaseAttrModel* AddTextBox(UndoPage& page, const TextHeightCase& c, tavrotest::FixedMetricsDraw& metrics)
{
    CElemeBaseAttrModel* box =
        c.positioned ? page.AddBox(nullptr, 40, 30, 200, 100, true) : page.AddFlowBox(nullptr, 40, 30, 200, 100);
    CPageDraw::Of(box->GetDrawObject())->SetDraw(&metrics);
    box->GetDrawObject()->autoText = 1;
    box->height.unit = UnitCode::Auto;
    box->margins.bottom = Length(UnitCode::Px, c.marginBottom);
    if (c.verticalPadding != 0) {
        auto padding = std::make_unique<CBoxSides>();
        padding->top = Length(UnitCode::Px, c.verticalPadding);
        padding->bottom = padding->top;
        box->SetPadding(std::move(padding));
    }
    // The resolved font, as the paint stores it in the draw object.
    box->GetDrawObject()->GetFont()->lineHeight = c.lineHeight;
    return box;
}

void ExpectHeight(const CElemeBaseAttrModel& box, int content, int padding, const char* when)
{
    EXPECT_EQ(box.height.pixel, static_cast<float>(content)) << when;
    EXPECT_EQ(box.height.intPart, content) << when;
    EXPECT_EQ(box.GetHeight(), content + 2 * padding) << when;
    EXPECT_EQ(box.GetDrawObject()->height, static_cast<float>(content + 2 * padding)) << when;
}

TEST_P(TextHeightTest, TheHeightComesFromTheCurrentTextAloneThroughUndoAndRedo)
{
    const TextHeightCase& c = GetParam();
    UndoPage page;
    page.MakeCurrentView();
    tavrotest::FixedMetricsDraw metrics;
    CElemeBaseAttrModel* box = AddTextBox(page, c, metrics);
    box->SetText(kOneLine);
    ASSERT_TRUE(CElementResizer(box, &page.view).RelayoutAndRedraw(true, true));
    ExpectHeight(*box, c.oneLineHeight, c.verticalPadding, "fresh");
    const std::string fresh = page.Dump();

    page.History().AddChangeDataValue(box, CActionChangeDataValue::Kind::Text);
    box->SetText(kThreeLines);
    CElementResizer(box, &page.view).RelayoutAndRedraw(true, true);
    ExpectHeight(*box, 3 * c.oneLineHeight, c.verticalPadding, "changed");

    page.History().Undo();
    ExpectHeight(*box, c.oneLineHeight, c.verticalPadding, "undone");
    EXPECT_TRUE(SameBytes(page.Dump(), fresh));
    page.History().Redo();
    ExpectHeight(*box, 3 * c.oneLineHeight, c.verticalPadding, "redone");
}

// The automatic height is measured even when the text has not been laid out
// since it was last dropped.
TEST_P(TextHeightTest, AnAutomaticHeightLaysTheTextOutWhenItIsNotLaidOut)
{
    const TextHeightCase& c = GetParam();
    UndoPage page;
    page.MakeCurrentView();
    tavrotest::FixedMetricsDraw metrics;
    CElemeBaseAttrModel* box = AddTextBox(page, c, metrics);
    box->SetText(kThreeLines);
    box->GetDrawObject()->InvalidateTextLayout();

    CElementResizer resizer(box, &page.view);
    EXPECT_EQ(resizer.SetSize(box, CElementResizer::EditKey::Height, box->height), 3 * c.oneLineHeight);
}

// A line-height in percent leads each line by half the difference, as one
// in px does: 40% of the 16-high line gives 8 (not a negative block), 150%
// gives 24.
INSTANTIATE_TEST_SUITE_P(Boxes, TextHeightTest,
    ::testing::Values(TextHeightCase{"FlowBox", false, 0, 0, {}, 16},
        TextHeightCase{"FlowBoxWithPadding", false, 5, 0, {}, 16},
        TextHeightCase{"PositionedBox", true, 0, 0, {}, 16},
        TextHeightCase{"PositionedBoxWithPaddingAndBottomMargin", true, 5, 10, {}, 16},
        TextHeightCase{"LineHeightOf40Percent", false, 0, 0, Length(UnitCode::Percent, 40), 8},
        TextHeightCase{"LineHeightOf150Percent", true, 0, 0, Length(UnitCode::Percent, 150), 24},
        TextHeightCase{"LineHeightOf20Px", false, 0, 0, Length(UnitCode::Px, 20), 20}),
    [](const ::testing::TestParamInfo<TextHeightCase>& info) { return std::string(info.param.name); });

}
