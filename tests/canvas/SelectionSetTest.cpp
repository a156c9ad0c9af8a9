// The selection set's membership rules, rubber band, hit test and the
// repaint bounds the overlays widen.
#include "canvas/CPageDraw.h"
#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "store/CConfigColors.h"

#include <gtest/gtest.h>

#include <memory>

namespace selection_set_test {

// Fills the fields directly, without the parser. A negative length keeps its sign in all three
// numbers, so Px(-8) has the whole part -8.
CUnitValue Px(float pixels)
{
    CUnitValue length;
    length.value = pixels;
    length.pixel = pixels;
    length.intPart = int(pixels);
    length.unit = UnitCode::Px;
    return length;
}

// Gives each test a view with its selection attached and both overlays switched off, so the bounds
// start out plain until a test turns an overlay on.
class SelectionSetTest : public testing::Test {
protected:
    SelectionSetTest()
    {
        selection().SetPageView(&view_);
        selection().SetMoveStyle(&look_);
        selection().SetDraw(&gdi_);
        look_.marginShown = 0;
        look_.positionShown = 0;
    }
    // Runs before the members are destroyed, so the selection lets go of the elements while the
    // view still exists.
    ~SelectionSetTest() override { selection().Clear(false); }

    CPageSelection& selection() { return view_.GetSelection(); }

    // Gives the draw object and the model the same rectangle by hand, as no layout runs here. The
    // coordinates are the page's, also for a child. A child is attached to its parent and does not
    // appear in the view's own list.
    CElemeBaseAttrModel* Box(int left, int top, int width, int height, CElemeBaseAttrModel* parent = nullptr)
    {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"box" + std::to_wstring(++count_);
        auto draw = std::make_unique<CPageDraw>();
        draw->SetBounds(left, top, left + width, top + height);
        element->SetDrawObject(std::move(draw));
        element->SetRect(left, top, left + width, top + height);
        element->ResetLocalRect();
        element->page = &view_.GetPageData();
        if (parent)
            element->AttachAsChild(parent);
        else
            view_.GetElements().push_back(element);
        return element;
    }

    CPageView view_;
    CConfigColors look_;
    GDIDraw gdi_;
    int count_ = 0;
};

TEST_F(SelectionSetTest, TheLayerCheckRefusesAnotherParentAndTogglesASelectedElement)
{
    CElemeBaseAttrModel* outer = Box(0, 0, 300, 300);
    CElemeBaseAttrModel* inner = Box(10, 10, 40, 40, outer);
    CElemeBaseAttrModel* other = Box(400, 0, 40, 40);
    // The second argument asks for the layer check, under which the elements of a selection must
    // share one parent. The result is 1 for an element taken and 0 for one refused.
    ASSERT_EQ(selection().Add(inner, true), 1);
    EXPECT_EQ(selection().Add(other, true), 0);
    EXPECT_EQ(selection().GetCount(), 1);
    // The refusal is remembered apart from the return value, so a caller can ask for it
    // afterwards.
    EXPECT_TRUE(selection().TakeLayerRefusal(false));

    // Checked again, a selected element leaves; unchecked, nothing changes.
    selection().Add(inner, false);
    EXPECT_EQ(selection().GetCount(), 1);
    // With the check on, adding a selected element again works as a toggle and takes it out.
    selection().Add(inner, true);
    EXPECT_EQ(selection().GetCount(), 0);
}

TEST_F(SelectionSetTest, TheRubberBandTakesWhollyInsideElementsAndNeverLeavesTheRefusal)
{
    CElemeBaseAttrModel* outer = Box(0, 0, 300, 300);
    CElemeBaseAttrModel* inner = Box(10, 10, 40, 40, outer);
    CElemeBaseAttrModel* edge = Box(400, 0, 100, 40);
    CElemeBaseAttrModel* top = Box(400, 100, 40, 40);
    // The band's right edge equals edge's right: not taken (exclusive).
    selection().SelectInRect(view_.GetElements(), CIntRect{5, -5, 500, 200});
    // Inner spans 10 to 50 both ways and lies within the band. Outer starts at 0, left of the
    // band's edge at 5, so it is not wholly inside.
    EXPECT_TRUE(selection().Find(inner));
    EXPECT_FALSE(selection().Find(outer));
    EXPECT_FALSE(selection().Find(edge));
    EXPECT_FALSE(selection().Find(top));  // another layer than inner
    // Top was passed over for its layer, yet the band leaves no refusal behind as a single Add
    // would.
    EXPECT_FALSE(selection().TakeLayerRefusal(false));
}

TEST_F(SelectionSetTest, HitSelectedPicksTheLastSelectedElementUnderThePoint)
{
    CElemeBaseAttrModel* a = Box(0, 0, 100, 100);
    CElemeBaseAttrModel* b = Box(50, 50, 100, 100);
    selection().Add(a, false);
    selection().Add(b, false);
    // The point lies in both boxes, which overlap from 50 to 100.
    EXPECT_TRUE(selection().HitSelected(60, 60));
    // The pending element stays when it is added again; another one drops it.
    Box(500, 500, 10, 10);
    selection().Add(b, false);
    EXPECT_EQ(selection().GetCount(), 2);
    // Outside both selected boxes; the box at (500, 500) is not selected and would not count.
    EXPECT_FALSE(selection().HitSelected(300, 300));
}

TEST_F(SelectionSetTest, OneChildlessContainerIsASingleEmptyContainer)
{
    CElemeBaseAttrModel* outer = Box(0, 0, 300, 300);
    selection().Add(outer, false);
    EXPECT_TRUE(selection().IsSingleEmptyContainer());
    // The child is attached without touching the selection, so the answer must come from the
    // container's present children.
    Box(10, 10, 20, 20, outer);
    EXPECT_FALSE(selection().IsSingleEmptyContainer());
}

TEST_F(SelectionSetTest, MarginsPositionsAndShadowsWidenTheBoundsWhileTheirOverlaysShow)
{
    CElemeBaseAttrModel* box = Box(100, 100, 50, 50);
    box->margins.left = Px(30);
    box->margins.top = Px(-8);
    box->position = std::make_unique<CBoxSides>();
    box->position->bottom = Px(40);
    selection().Add(box, false);
    const CIntRect plain = selection().GetBounds();
    // The element's edge at 100 moves out by 5 for the handle area and by 2 more, giving 93.
    EXPECT_EQ(plain.left, 100 - 5 - 2);
    EXPECT_EQ(plain.bottom, 150 + 5 + 2);

    look_.marginShown = 1;
    // A shown margin takes the place of the 5 when it is larger and is not added to it: 100 - 30 -
    // 2 = 68.
    EXPECT_EQ(selection().GetBounds().left, 100 - 30 - 2);
    EXPECT_EQ(selection().GetBounds().top, plain.top);  // negative margins do not count
    look_.positionShown = 1;
    // The position distance works the same way on its side: 150 + 40 + 2 = 192.
    EXPECT_EQ(selection().GetBounds().bottom, 150 + 40 + 2);

    box->GetStyleTable(true)->shadow = std::make_unique<CShadowStyle>();
    box->style->shadow->offsetX = Px(10);
    box->style->shadow->blur = Px(60);
    // Blur and offset add up on the side the shadow falls to: 150 + 60 + 10 + 2 = 222.
    EXPECT_EQ(selection().GetBounds().right, 150 + 60 + 10 + 2);
}

TEST_F(SelectionSetTest, ARotatedElementWidensTheBoundsByItsTurnedHandleArea)
{
    CElemeBaseAttrModel* box = Box(100, 100, 100, 50);
    box->GetStyleTable(true)->transform = std::make_unique<CTransformStyle>();
    box->style->transform->rotate = 90.0f;
    selection().Add(box, false);
    EXPECT_EQ(selection().GetBounds().top, 100 - 5 - 2);  // no overlays shown, no widening

    look_.marginShown = 1;
    // Turned about its centre (150, 125), the 110 x 60 handle area stands 60 x 110.
    const CIntRect bounds = selection().GetBounds();
    // The turned area is 110 high, so it reaches 55 up and down from the centre: 68 to 182. The
    // tolerance of 1 allows for rounding in the rotation.
    EXPECT_NEAR(bounds.top, 125 - 55 - 2, 1);
    EXPECT_NEAR(bounds.bottom, 125 + 55 + 2, 1);
    // The turned area is only 60 wide, 120 to 180. The left and right edges therefore stay those
    // of the unturned handle area, since the bounds cover both.
    EXPECT_EQ(bounds.left, 100 - 5 - 2);
    EXPECT_EQ(bounds.right, 200 + 5 + 2);
}

// Both canvases repaint the selection's rectangle, so both need its bounds.
TEST_F(SelectionSetTest, TheDirect2DCanvasHasTheSameHandleBounds)
{
    selection().Add(Box(100, 100, 50, 50), false);
    const CIntRect gdi = selection().GetBounds();
    DirectDraw direct(nullptr);
    selection().SetDraw(&direct);
    const CIntRect bounds = selection().GetBounds();
    EXPECT_EQ(bounds.left, gdi.left);
    EXPECT_EQ(bounds.top, gdi.top);
    EXPECT_EQ(bounds.right, gdi.right);
    EXPECT_EQ(bounds.bottom, gdi.bottom);
    // A fixed number as well, so the test does not pass merely because both canvases give the same
    // wrong rectangle.
    EXPECT_EQ(bounds.right, 150 + 5 + 2);
    // The draw object is local to this test and dies before the fixture's destructor clears the
    // selection, so the selection must not keep its address.
    selection().SetDraw(nullptr);
}

}
