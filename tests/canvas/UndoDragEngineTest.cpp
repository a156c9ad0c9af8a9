// The selection's drag engine, which the canvas, the resizer and the
// geometry undo actions all move and resize through.
#include <gtest/gtest.h>

#include "UndoPageFixture.h"
#include "canvas/CPageDraw.h"
#include "canvas/draw/DirectDraw.h"

namespace undo_drag_engine_test {

// Each test gets a fresh UndoPage and works on the selection of that page, so no zoom, drag or
// history entry carries over from one test to the next.
class DragEngineTest : public ::testing::Test {
protected:
    CPageSelection& selection() { return page.Selection(); }
    UndoPage page;
};

TEST_F(DragEngineTest, HandleMarginFollowsTheZoom)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 100, 50, 50, true);
    selection().Add(box, false);
    struct Case {
        float zoom;
        int margin;
    };
    // The margin on screen does not scale in step with the zoom, so the expected values are
    // listed, not computed. Each side of the bounds lies the margin plus 2 outside the box: at
    // zoom 0.5 that is 100 - 12 - 2 = 86 on the left and 150 + 12 + 2 = 164 on the right.
    for (const Case& c : {Case{1.0f, 5}, Case{2.0f, 4}, Case{0.5f, 12}, Case{0.25f, 22}}) {
        selection().SetZoom(c.zoom);
        const CIntRect bounds = selection().GetBounds();
        EXPECT_EQ(bounds.left, 100 - c.margin - 2) << c.zoom;
        EXPECT_EQ(bounds.right, 150 + c.margin + 2) << c.zoom;
    }
    // The Direct2D renderer repaints rectangles too: the same margin.
    DirectDraw direct(nullptr);
    // The zoom is still 0.25 from the last pass of the loop, which is why the margin below is 22.
    // The renderer is a local while the view belongs to the fixture, so the pointer has to be
    // taken out of the view again before the test returns.
    page.view.SetDraw(&direct);
    const CIntRect bounds = selection().GetBounds();
    page.view.SetDraw(nullptr);
    EXPECT_EQ(bounds.right, 150 + 22 + 2);
}

TEST_F(DragEngineTest, TheLayerRuleRefusesAnotherParentAndToggles)
{
    CElemeBaseAttrModel* container = page.AddBox(nullptr, 0, 0, 400, 400, false);
    CElemeBaseAttrModel* inner = page.AddBox(container, 0, 0, 40, 40, false);
    CElemeBaseAttrModel* top = page.AddBox(nullptr, 500, 0, 40, 40, true);
    // Add returns 1 when it took the element and 0 when the layer rule refused it. Here inner lies
    // in container and top lies on the page, so they have different parents.
    ASSERT_EQ(selection().Add(inner, true), 1);
    EXPECT_EQ(selection().Add(top, true), 0);
    EXPECT_EQ(selection().GetCount(), 1);
    // Reading the refusal also clears it, so the second call finds nothing.
    EXPECT_TRUE(selection().TakeLayerRefusal(true));
    EXPECT_FALSE(selection().TakeLayerRefusal(true));

    // With false, adding an element that is already selected leaves it selected; with true the
    // same call takes it out again.
    selection().Add(inner, false);
    EXPECT_EQ(selection().GetCount(), 1);
    selection().Add(inner, true);
    EXPECT_FALSE(selection().HasSelection());
}

TEST_F(DragEngineTest, ACentredElementIgnoresHorizontalSteps)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 100, 50, 50, true);
    box->centred = true;
    selection().Add(box, false);
    // The horizontal part is dropped from the drag itself, not only from the box: the drag reads 0
    // and 10, and the box goes from 100, 100 to 100, 110.
    selection().MoveBy(30, 10);
    EXPECT_EQ(selection().GetDragX(), 0.0f);
    EXPECT_EQ(selection().GetDragY(), 10.0f);
    EXPECT_EQ(box->GetDrawObject()->x, 100.0f);
    EXPECT_EQ(box->GetDrawObject()->y, 110.0f);
}

TEST_F(DragEngineTest, KeepSquareMakesTheBoxSquareFirst)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 0, 0, 100, 50, true);
    selection().Add(box, false);
    // The 100 by 50 box takes its height as the side, which is a drag of 50 - 100 = -50 in width.
    // This first step only squares the box: the 7 and 3 asked for are not added to it.
    selection().ResizeBy(CPageSelection::kHandleBottomRight, 7, 3, true);
    EXPECT_EQ(selection().GetDragX(), -50.0f);
    EXPECT_EQ(selection().GetDragY(), 0.0f);
    EXPECT_EQ(box->GetDrawObject()->width, 50.0f);
}

TEST_F(DragEngineTest, AShrinkingStepStopsAtAnEmptyContentBox)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 0, 0, 100, 50, true);
    auto padding = std::make_unique<CBoxSides>();
    padding->left.pixel = 10.0f;
    padding->right.pixel = 10.0f;
    box->SetPadding(std::move(padding));
    selection().Add(box, false);
    // The width may not go below the padding, 10 + 10 = 20. The left handle leaves the right edge
    // at 100, so the box stops at x = 100 - 20 = 80 however far the step goes.
    selection().ResizeBy(CPageSelection::kHandleLeft, 500, 0, false);
    EXPECT_EQ(box->GetDrawObject()->width, 20.0f);
    EXPECT_EQ(box->GetDrawObject()->x, 80.0f);
    // There is no top or bottom padding, so the height may shrink all the way to 0.
    selection().ResizeBy(CPageSelection::kHandleBottom, 0, -500, false);
    EXPECT_EQ(box->GetDrawObject()->height, 0.0f);
}

TEST_F(DragEngineTest, APercentHeightStaysAPercentAfterAResize)
{
    CElemeBaseAttrModel* container = page.AddBox(nullptr, 0, 0, 400, 200, false);
    CElemeBaseAttrModel* box = page.AddBox(container, 0, 0, 100, 100, false);
    // 50 percent of the container's 200 matches the 100 pixels the box was made with. The step
    // makes it 150 pixels, and 150 / 200 is written back as 75 percent.
    box->height.unit = UnitCode::Percent;
    box->height.value = 50.0f;
    selection().Add(box, false);
    selection().ResizeBy(CPageSelection::kHandleBottom, 0, 50, false);
    CIntRect out;
    // With false as the second argument the drag still ends and writes its result, but records no
    // undo action.
    ASSERT_TRUE(selection().EndDrag(out, false));
    EXPECT_EQ(box->height.unit, UnitCode::Percent);
    EXPECT_FLOAT_EQ(box->height.value, 75.0f);
    EXPECT_EQ(page.History().GetCount(), 0);
}

TEST_F(DragEngineTest, ResizeOptionZeroKeepsTheRightEdge)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 0, 100, 50, true);
    selection().Add(box, false);
    CDragOptions keepRightEdge;
    keepRightEdge.resizeActionOption = 0;
    // The right handle grows the box by 30, yet with option 0 the growth goes to the left: x moves
    // from 100 to 70 and the right edge stays at 200.
    selection().ResizeBy(CPageSelection::kHandleRight, 30, 0, false, keepRightEdge);
    CIntRect out;
    ASSERT_TRUE(selection().EndDrag(out, true));
    EXPECT_EQ(box->GetDrawObject()->x, 70.0f);
    EXPECT_EQ(box->GetDrawObject()->GetRight(), 200);
    EXPECT_EQ(page.History().GetCount(), 1);
}

// A resize asked of two selected elements starts no drag; what it asked
// for must not shape the next one, nor its undo and redo.
TEST_F(DragEngineTest, OptionsOfADragThatNeverStartedAreDropped)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 100, 0, 100, 50, true);
    CElemeBaseAttrModel* other = page.AddBox(nullptr, 300, 0, 40, 40, true);
    selection().Add(box, false);
    selection().Add(other, false);
    CDragOptions keepRightEdge;
    keepRightEdge.resizeActionOption = 0;
    keepRightEdge.layoutAfterDrag = false;
    selection().ResizeBy(CPageSelection::kHandleRight, 30, 0, false, keepRightEdge);
    CIntRect out;
    // False means there was no drag to end.
    EXPECT_FALSE(selection().EndDrag(out, true));

    selection().Clear(false);
    selection().Add(box, false);
    // This drag passes no options, so the defaults must apply: the left edge stays at 100 and the
    // right edge goes from 200 to 230. Had option 0 survived from the refused resize, x would be
    // 70.
    selection().ResizeBy(CPageSelection::kHandleRight, 30, 0, false);
    ASSERT_TRUE(selection().EndDrag(out, true));
    EXPECT_EQ(box->GetDrawObject()->x, 100.0f);
    EXPECT_EQ(box->GetDrawObject()->GetRight(), 230);

    page.History().Undo();
    EXPECT_EQ(box->GetDrawObject()->x, 100.0f);
    EXPECT_EQ(box->GetDrawObject()->GetRight(), 200);
    page.History().Redo();
    EXPECT_EQ(box->GetDrawObject()->x, 100.0f);
    EXPECT_EQ(box->GetDrawObject()->GetRight(), 230);
}

// The first step's options hold for the whole drag and end with it.
TEST_F(DragEngineTest, OptionsHoldForOneDragOnly)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 40, 30, 100, 50, true);
    selection().Add(box, false);
    CDragOptions keepOffsets;
    keepOffsets.updatePositionStyle = false;
    selection().MoveBy(10, 0, keepOffsets);
    // This step passes default options, but the drag already runs with those of its first step.
    // The box is drawn at 40 + 10 + 5 = 55 while the stored left side keeps 40.
    selection().MoveBy(5, 0);
    CIntRect out;
    ASSERT_TRUE(selection().EndDrag(out, false));
    EXPECT_EQ(box->GetDrawObject()->x, 55.0f);
    EXPECT_EQ(box->position->left.pixel, 40.0f);

    // A new drag starts here with default options, so the stored side catches up with the drawn
    // place: 55 + 15 = 70.
    selection().MoveBy(15, 0);
    ASSERT_TRUE(selection().EndDrag(out, false));
    EXPECT_EQ(box->GetDrawObject()->x, 70.0f);
    EXPECT_EQ(box->position->left.pixel, 70.0f);
}

TEST_F(DragEngineTest, AMoveWritesThePositionSidesAndEndsTheDrag)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 40, 30, 100, 50, true);
    selection().Add(box, false);
    CIntRect out;
    // Selecting alone starts no drag, so there is nothing to end yet.
    EXPECT_FALSE(selection().EndDrag(out, true));
    selection().MoveBy(15, 5);
    ASSERT_TRUE(selection().EndDrag(out, true));
    EXPECT_EQ(box->position->left.pixel, 55.0f);
    EXPECT_EQ(box->position->top.pixel, 35.0f);
    EXPECT_FALSE(selection().IsMoving());
    EXPECT_EQ(page.History().GetCount(), 1);
}

TEST_F(DragEngineTest, AnElementFromTheMasterPageIsNotMoved)
{
    CElemeBaseAttrModel* box = page.AddBox(nullptr, 40, 30, 100, 50, true);
    box->masterCopy = 1;
    // The element can still be selected; it is the move that starts no drag for it.
    selection().Add(box, false);
    selection().MoveBy(15, 5);
    CIntRect out;
    EXPECT_FALSE(selection().EndDrag(out, false));
    EXPECT_EQ(box->GetDrawObject()->x, 40.0f);
}

}
