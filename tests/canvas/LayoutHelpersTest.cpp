// Top-margin hints of a first flowing child and its parent, and the insets
// of shrink-to-content ancestors.
#include <gtest/gtest.h>

#include "LayoutPage.h"
#include "model/helpers/LayoutHelpers.h"

using tavrotest::LayoutPage;

namespace layout_helpers_test {

// Calls the layout helpers directly on small trees of one or two boxes and reads the results back
// from the model, without painting a frame. The hint tests choose a width unit for parent and
// child and a top margin, run the update on the child or the parent, and look at the pair in the
// parent's firstSizingPair and the one in the child's secondSizingPair. Either pair may be absent,
// and its absence is a result too. The last tests use a bare LayoutPage to check inset sums and
// parent-relative bounds.
struct HintPage {
    LayoutPage page;
    CElemeBaseAttrModel* parent;
    CElemeBaseAttrModel* child;

    HintPage(std::int32_t parentWidthUnit, std::int32_t childWidthUnit, int topMargin)
    {
        parent = page.Add(nullptr, 0, 0, 400, 200);
        // Add has just given the box a pixel width; replacing it keeps the value 400 and changes
        // the unit, so the cases differ by unit alone.
        parent->width = LayoutPage::Unit(parentWidthUnit, 400);
        child = page.Add(parent, 0, 10, 100, 50);
        child->width = LayoutPage::Unit(childWidthUnit, 100);
        child->margins.top = LayoutPage::Px(topMargin);
    }
};

TEST(TopMarginHints, AStretchChildInAStretchParentIsCarriedByTheParent)
{
    HintPage p(UnitCode::Max, UnitCode::Max, 12);
    UpdateFirstChildMarginHints(*p.child);
    // Stops the test here if a pair is missing, because the lines below dereference both.
    ASSERT_TRUE(p.parent->firstSizingPair && p.child->secondSizingPair);
    EXPECT_EQ(p.parent->firstSizingPair->first, 12);
    EXPECT_EQ(p.parent->firstSizingPair->second, TopMarginHintMode::ReduceHeight);
    EXPECT_EQ(p.child->secondSizingPair->second, TopMarginHintMode::Carried);
}

TEST(TopMarginHints, ANegativeTopMarginMarksTheParentWithOne)
{
    HintPage p(UnitCode::Auto, UnitCode::Max, -4);
    UpdateFirstChildMarginHints(*p.child);
    ASSERT_TRUE(p.parent->firstSizingPair && p.child->secondSizingPair);
    // The size of a negative margin is not passed on: -4 leaves 1 in the pair, while the positive
    // case above stores its 12 unchanged.
    EXPECT_EQ(p.parent->firstSizingPair->first, 1);
    EXPECT_EQ(p.parent->firstSizingPair->second, TopMarginHintMode::ReduceHeight);
    EXPECT_EQ(p.child->secondSizingPair->second, TopMarginHintMode::NegativeCarried);
}

TEST(TopMarginHints, AStretchChildInAFixedParentMakesTheParentInlineBlock)
{
    HintPage p(UnitCode::Px, UnitCode::Max, 12);
    UpdateFirstChildMarginHints(*p.child);
    ASSERT_TRUE(p.parent->firstSizingPair);
    EXPECT_EQ(p.parent->firstSizingPair->second, TopMarginHintMode::InlineBlock);
    // With a fixed parent the hint sits on one side, the parent; the fixed-child test below is the
    // mirror image.
    EXPECT_FALSE(p.child->secondSizingPair);
}

TEST(TopMarginHints, AFixedChildIsWrittenAsInlineBlockItself)
{
    HintPage p(UnitCode::Max, UnitCode::Px, 12);
    UpdateFirstChildMarginHints(*p.child);
    EXPECT_FALSE(p.parent->firstSizingPair);
    ASSERT_TRUE(p.child->secondSizingPair);
    EXPECT_EQ(p.child->secondSizingPair->second, TopMarginHintMode::InlineBlock);
}

struct NoHintCase {
    const char* name;
    void (*prepare)(CElemeBaseAttrModel& child);
};

class NoTopMarginHint : public ::testing::TestWithParam<NoHintCase> {};

TEST_P(NoTopMarginHint, RemovesEarlierHints)
{
    HintPage p(UnitCode::Max, UnitCode::Max, 12);
    UpdateFirstChildMarginHints(*p.child);
    // Proves that hints existed before the change. Without it the test would also pass if they had
    // never been set.
    ASSERT_TRUE(p.parent->firstSizingPair);
    GetParam().prepare(*p.child);
    UpdateFirstChildMarginHints(*p.child);
    EXPECT_FALSE(p.parent->firstSizingPair);
    EXPECT_FALSE(p.child->secondSizingPair);
}

// Each entry spoils one condition of a page that otherwise gets hints. The names become test name
// suffixes, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Children, NoTopMarginHint,
    ::testing::Values(NoHintCase{"zero", [](CElemeBaseAttrModel& c) { c.margins.top = LayoutPage::Px(0); }},
        NoHintCase{"float", [](CElemeBaseAttrModel& c) { c.SetFloatLeft(true); }},
        NoHintCase{"floatRight", [](CElemeBaseAttrModel& c) { c.arrangement = Arrangement::FloatRight; }},
        NoHintCase{"positioned", [](CElemeBaseAttrModel& c) { c.positioned = 1; }},
        NoHintCase{"min", [](CElemeBaseAttrModel& c) { c.width.unit = UnitCode::Min; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TopMarginHints, AQualifyingParentKeepsHintsWhenItsFirstChildDoesNot)
{
    HintPage p(UnitCode::Max, UnitCode::Max, 12);
    UpdateFirstChildMarginHints(*p.child);
    p.child->margins.top = LayoutPage::Px(0);
    // Updating through the parent keeps both pairs although the child's margin is now 0; the same
    // margin passed through the child's own update removes them, as the "zero" case shows.
    UpdateParentMarginHints(*p.parent);
    EXPECT_TRUE(p.parent->firstSizingPair);
    EXPECT_TRUE(p.child->secondSizingPair);
}

TEST(TopMarginHints, ATopPaddingStopsTheParentCarryingTheMargin)
{
    HintPage p(UnitCode::Max, UnitCode::Max, 12);
    UpdateFirstChildMarginHints(*p.child);
    auto padding = std::make_unique<CBoxSides>();
    padding->top = LayoutPage::Px(8);
    p.parent->SetPadding(std::move(padding));
    // The padding is set after the hints exist, so this update has to remove the pair from the
    // child as well as from the parent.
    UpdateParentMarginHints(*p.parent);
    EXPECT_FALSE(p.parent->firstSizingPair);
    EXPECT_FALSE(p.child->secondSizingPair);
}

TEST(Insets, ShrinkToContentAncestorsAddTheirPaddingUpToAFixedOne)
{
    LayoutPage page;
    CElemeBaseAttrModel* fixed = page.Add(nullptr, 0, 0, 500, 300);
    auto padding = std::make_unique<CBoxSides>();
    padding->right = LayoutPage::Px(20);
    fixed->SetPadding(std::move(padding));
    CElemeBaseAttrModel* shrink = page.Add(fixed, 0, 0, 200, 100);
    shrink->width = LayoutPage::Unit(UnitCode::Min);
    auto inner = std::make_unique<CBoxSides>();
    inner->right = LayoutPage::Px(7);
    shrink->SetPadding(std::move(inner));
    int sum = 0;
    // The fixed box replaces the limit of 1000 with its width less its right padding, 500 - 20 =
    // 480. The shrinking box's 7 goes into sum and is not taken off the result.
    EXPECT_EQ(AccumulateRightInsets(shrink, 1000, sum), 480);
    EXPECT_EQ(sum, 7);
    sum = 0;
    // With no ancestor to start from, the limit passed in comes back unchanged.
    EXPECT_EQ(AccumulateRightInsets(nullptr, 1000, sum), 1000);
}

TEST(ElementBounds, AChildIsMeasuredInItsParent)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 100, 50, 300, 200);
    CElemeBaseAttrModel* child = page.Add(parent, 130, 70, 40, 20);
    const CIntRect bounds = GetElementBounds(*child);
    // Page position less the parent's: 130 - 100 = 30 and 70 - 50 = 20; adding the size of 40 x 20
    // gives 70 and 40. The parent has no parent of its own and keeps its page position.
    EXPECT_EQ(bounds.left, 30);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 70);
    EXPECT_EQ(bounds.bottom, 40);
    EXPECT_EQ(GetElementBounds(*parent).left, 100);
}

}
