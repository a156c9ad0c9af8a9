/*
 * Edits the sizes, offsets, margins and link of elements, and the size of the page, through a
 * CElementResizer bound to a view held in memory, and checks the pixels that come out. The steps
 * reach the history in different ways. The ApplyEdit calls whose history is checked leave one
 * entry each, and SetPosition and SetMargins hand an action back to the caller. For a page size
 * change the undo test adds the entry itself before it calls SetPageSize. Tests of undo compare
 * whole page dumps or single values from before and after the edit.
 */
#include <gtest/gtest.h>

#include "support/TestLengths.h"
#include "UndoPageFixture.h"
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "canvas/CPageDraw.h"
#include "model/CElementResizer.h"
#include "model/CActionChangePositionRightBootom.h"
#include "model/CStyleTable.h"

using tavrotest::Px;

namespace undo_resizer_test {

// A percent length as a typed edit carries it, with its pixel size still 0. Percent(33, 0.5f) has
// the value 33.5 and keeps 33 and 0.5 apart as integer part and fraction.
CUnitValue Percent(int whole, float fraction)
{
    return {0.0f, static_cast<float>(whole) + fraction, whole, fraction, UnitCode::Percent};
}

TEST(UndoResizerTest, HalfTheWidthOfAPaddedParentResizesByTheRightHandleAndUndoes)
{
    UndoPage page;
    // The odd width is deliberate: the content is 321 - 10 - 10 = 301 wide, half of it is 150.5,
    // and the child must come out at 150 whole pixels.
    CElemeBaseAttrModel* parent = page.AddBox(nullptr, 0, 0, 321, 200, false);
    auto padding = std::make_unique<CBoxSides>();
    padding->left = Px(10);
    padding->right = Px(10);
    parent->SetPadding(std::move(padding));
    // The child starts at x 10, just inside the left padding, and must still be there after the
    // resize.
    CElemeBaseAttrModel* child = page.AddBox(parent, 10, 0, 200, 50, false);
    const std::string before = page.Dump();

    CElementResizer resizer(child, &page.view);
    resizer.ApplyEdit({Percent(50, 0.0f), CElementResizer::EditKey::Width, true, true});
    EXPECT_EQ(child->width.unit, UnitCode::Percent);
    EXPECT_EQ(child->width.value, 50.0f);
    EXPECT_EQ(child->width.pixel, 150.0f);
    EXPECT_EQ(child->GetDrawObject()->width, 150.0f);
    EXPECT_EQ(child->GetDrawObject()->x, 10.0f);
    ASSERT_EQ(page.History().GetCount(), 1);

    const std::string after = page.Dump();
    page.History().Undo();
    EXPECT_TRUE(SameBytes(page.Dump(), before));
    page.History().Redo();
    EXPECT_TRUE(SameBytes(page.Dump(), after));
}

TEST(UndoResizerTest, APercentSizeAddsItsFractionAfterTheIntegerPart)
{
    UndoPage page;
    CElemeBaseAttrModel* parent = page.AddBox(nullptr, 0, 0, 200, 200, false);
    CElemeBaseAttrModel* child = page.AddBox(parent, 0, 0, 10, 10, false);
    CElementResizer resizer(child, &page.view);
    // 33.5 percent of 200 is 67. The integer part alone would give 66, so a lost fraction shows.
    EXPECT_EQ(resizer.SetSize(child, CElementResizer::EditKey::Width, Percent(33, 0.5f)), 67);
    EXPECT_EQ(child->width.intPart, 33);
    // The number 7 stands in the place of an edit key here; SetSize answers 0 for it although the
    // length is 5 pixels.
    EXPECT_EQ(resizer.SetSize(child, 7, Px(5)), 0);
}

TEST(UndoResizerTest, WideningThePageKeepsAPercentLeftAtItsPixels)
{
    UndoPage page;
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 20, 50, 50, true);
    // A left of 10 percent matches the box's 100 pixels on the 1000 wide page. The pixel size is
    // filled in by hand because Percent leaves it 0.
    box->position->left = Percent(10, 0.0f);
    box->position->left.pixel = 100.0f;

    // Without a shift the box stays at 100 pixels, so its percentage is worked out again: 100 /
    // 1200 is 8.3333 percent, with the integer part 8.
    CElementResizer(nullptr, &page.view).SetPageSize(1200, 800, 0, 0);
    EXPECT_EQ(page.page.width, 1200);
    EXPECT_NEAR(box->position->left.value, 8.3333f, 1e-3f);
    EXPECT_EQ(box->position->left.intPart, 8);
    EXPECT_EQ(box->position->left.pixel, 100.0f);
    EXPECT_EQ(box->GetDrawObject()->x, 100.0f);
}

TEST(UndoResizerTest, APageSizeChangeUndoesWithTheShiftOfItsElements)
{
    UndoPage page;
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 20, 50, 50, true);
    // A positioned box inside the first one, so that the dumps also cover an element below the top
    // level.
    page.AddBox(box, 110, 30, 10, 10, true);
    const std::string before = page.Dump();

    // The entry is added before the change and takes the old size, 1000 by 800, with the shift of
    // 20 and 10 that the next call applies.
    page.History().AddViewSize(std::make_unique<CActionViewSize::PageSize>(CActionViewSize::PageSize{1000, 800, 20, 10}));
    CElementResizer(nullptr, &page.view).SetPageSize(1000, 900, 20, 10);
    const std::string after = page.Dump();
    // If the resize changed nothing, the undo check below would pass without proving anything.
    ASSERT_NE(before, after);

    page.History().Undo();
    EXPECT_TRUE(SameBytes(page.Dump(), before));
    page.History().Redo();
    EXPECT_TRUE(SameBytes(page.Dump(), after));
}

TEST(UndoResizerTest, APageSizeChangeMovesEveryGuideByTheShiftOnly)
{
    UndoPage page;
    CPageAuxiliaryLines& guides = page.view.GetGuides();
    guides.AddLine({0, 120, CPageAuxiliaryLineDraw::kHorizontal, L"across"});
    guides.AddLine({350, 0, CPageAuxiliaryLineDraw::kVertical, L"down"});

    // The shift goes to both coordinates of a guide, whichever way it runs: (0, 120) becomes (20,
    // 110) and (350, 0) becomes (370, -10). A coordinate may turn negative.
    CElementResizer(nullptr, &page.view).SetPageSize(1200, 900, 20, -10);
    EXPECT_EQ(guides.FindLine(L"across")->x, 20.0f);
    EXPECT_EQ(guides.FindLine(L"across")->y, 110.0f);
    EXPECT_EQ(guides.FindLine(L"down")->x, 370.0f);
    EXPECT_EQ(guides.FindLine(L"down")->y, -10.0f);

    // The page grows by 100 more but the shift is 0, so the guide keeps its place.
    CElementResizer(nullptr, &page.view).SetPageSize(1300, 900, 0, 0);
    EXPECT_EQ(guides.FindLine(L"down")->x, 370.0f);
}

TEST(UndoResizerTest, ALinkThatDiffersOnlyInCaseAndBlanksRecordsNothing)
{
    UndoPage page;
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 0, 0, 10, 10, true);
    box->attributes[L"href"] = L"http://Example.com";
    CElementResizer resizer(box, &page.view);
    resizer.SetHref(L"  http://example.com ");
    EXPECT_EQ(page.History().GetCount(), 0);

    // An empty link removes the attribute instead of storing an empty one. Undo brings back the
    // old text in its own case.
    resizer.SetHref(L"");
    EXPECT_FALSE(box->attributes.contains(L"href"));
    page.History().Undo();
    EXPECT_EQ(box->attributes.at(L"href"), L"http://Example.com");
}

TEST(UndoResizerTest, ATypedWidthIsTheContentWidthInsideTheBorders)
{
    UndoPage page;
    CElemeBaseAttrModel* parent = page.AddBox(nullptr, 0, 0, 400, 200, false);
    CElemeBaseAttrModel* box = page.AddBox(parent, 0, 0, 200, 50, false);
    CStyleTable* style = box->GetStyleTable(true);
    style->border.left.width = Px(2);
    style->border.right.width = Px(2);
    // 200 less the two borders of 2. The same sum runs backwards below: a typed 100 gives a box
    // 100 + 2 + 2 = 104 wide.
    ASSERT_EQ(box->GetContentWidth(), 196);

    CElementResizer(box, &page.view).ApplyEdit({Px(100), CElementResizer::EditKey::Width, true, true});
    EXPECT_EQ(box->GetWidth(), 104);
    EXPECT_EQ(box->GetContentWidth(), 100);
}

// A positioned box 200 wide at 100 whose auto width is held by a left of 100
// and a right of 700 on the 1000 wide page.
CElemeBaseAttrModel* AnchoredBox(UndoPage& page)
{
    // The right edge lies at 1000 - 700 = 300, which is also 100 + 200, so offsets and rectangle
    // agree before a test edits them.
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 40, 200, 50, true);
    box->width.unit = UnitCode::Auto;
    box->position->left = Px(100);
    box->position->right = Px(700);
    return box;
}

TEST(UndoResizerTest, AnAnchoredAutoWidthBoxWhoseLeftIsEditedKeepsItsRightEdge)
{
    UndoPage page;
    CElemeBaseAttrModel* box = AnchoredBox(page);
    // Left and right both hold the box, so moving the left to 150 narrows it from 200 to 150 and
    // the right edge stays at 300.
    CElementResizer(box, &page.view).ApplyEdit({Px(150), CElementResizer::EditKey::Left, true, true});
    EXPECT_EQ(box->GetLeft(), 150);
    EXPECT_EQ(box->GetRight(), 300);
    ASSERT_EQ(page.History().GetCount(), 1);

    page.History().Undo();
    EXPECT_EQ(box->GetLeft(), 100);
    EXPECT_EQ(box->GetRight(), 300);
}

TEST(UndoResizerTest, ANewRightOffsetWidensAnAutoWidthBoxAndTheSameSidesChangeNothing)
{
    UndoPage page;
    CElemeBaseAttrModel* box = AnchoredBox(page);
    CElementResizer resizer(box, &page.view);
    CBoxSides sides;
    sides.left = Px(5);
    sides.right = Px(600);
    // A right of 600 puts the right edge at 1000 - 600 = 400.
    auto action = resizer.SetPosition(sides);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(box->position->right.pixel, 600.0f);
    EXPECT_EQ(box->GetLeft(), 100);
    EXPECT_EQ(box->GetRight(), 400);
    // The sides are already in force, so there is no action and nothing for a caller to record.
    EXPECT_EQ(resizer.SetPosition(sides), nullptr);
}

// The width change and the move that follow a new right and bottom leave
// the typed offsets as they are, as the undo and redo replay them.
TEST(UndoResizerTest, ANewRightAndBottomTogetherKeepTheTypedBottom)
{
    UndoPage page;
    CElemeBaseAttrModel* box = AnchoredBox(page);
    box->position->top.unit = UnitCode::None;
    box->position->bottom = Px(400);
    box->margins.bottom = Px(10);
    CElementResizer resizer(box, &page.view);
    // Starting from a copy of the present offsets makes right and bottom the only differences.
    CBoxSides sides = *box->position;
    sides.right = Px(600);
    sides.bottom = Px(300);
    auto action = resizer.SetPosition(sides);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(box->GetRight(), 400);
    EXPECT_EQ(box->position->bottom.pixel, 300.0f);
    EXPECT_EQ(box->position->right.pixel, 600.0f);
}

TEST(UndoResizerTest, MarginsOfAPositionedBoxMoveItByTheirChange)
{
    UndoPage page;
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 40, 200, 50, true);
    CBoxSides margins;
    margins.left = Px(10);
    margins.top = Px(5);
    // The margins go from nothing to 10 and 5, so the box moves from (100, 40) to (110, 45) and
    // keeps its width.
    auto action = CElementResizer(box, &page.view).SetMargins(margins);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(box->margins.left.pixel, 10.0f);
    EXPECT_EQ(box->GetLeft(), 110);
    EXPECT_EQ(box->GetTop(), 45);
    EXPECT_EQ(box->GetWidth(), 200);
}

TEST(UndoResizerTest, AnchoringRightHoldsTheBoxByItsRightOffsetAndUndoes)
{
    UndoPage page;
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 40, 200, 50, true);
    // A copy, since anchoring changes the box's own offsets.
    const CBoxSides before = *box->position;
    CElementResizer resizer(box, &page.view);
    // The right offset is what the page leaves beside the box: 1000 - (100 + 200) = 700. The box
    // itself must not move.
    resizer.AnchorRight();
    EXPECT_EQ(box->position->left.unit, UnitCode::None);
    EXPECT_EQ(box->position->right.unit, UnitCode::Px);
    EXPECT_EQ(box->position->right.intPart, 700);
    EXPECT_EQ(box->GetLeft(), 100);
    ASSERT_EQ(page.History().GetCount(), 1);
    page.History().Undo();
    EXPECT_TRUE(box->position->left.Equals(before.left));
    EXPECT_TRUE(box->position->right.Equals(before.right));

    resizer.AnchorBottom();
    EXPECT_EQ(box->position->top.unit, UnitCode::None);
    EXPECT_EQ(box->position->bottom.intPart, 800 - 90);
}

TEST(UndoResizerTest, ARightEditOfAFloatRightBoxMeasuresTheRoomToItsNextSibling)
{
    UndoPage page;
    CElemeBaseAttrModel* parent = page.AddBox(nullptr, 0, 0, 400, 200, false);
    CElemeBaseAttrModel* box = page.AddBox(parent, 200, 0, 100, 40, false);
    CElemeBaseAttrModel* next = page.AddBox(parent, 340, 0, 40, 40, false);
    box->arrangement = Arrangement::FloatRight;
    // The shared row id makes the two boxes neighbours in one layout row.
    box->rowId = next->rowId = L"row";
    next->margins.left = Px(10);

    // The next box starts at 340 and keeps a left margin of 10, so the room ends at 330; a right
    // of 10 puts the edge at 320.
    CElementResizer(box, &page.view).ApplyEdit({Px(10), CElementResizer::EditKey::Right, false, false});
    EXPECT_EQ(box->GetRight(), 320);
}
}
