// Wrapping sibling elements in a new parent and dissolving a parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LayoutPage.h"
#include "model/CActionMoreInsertRemoveFather.h"
#include "model/CElementTreeOps.h"
#include "model/CRowTable.h"

using tavrotest::LayoutPage;

namespace tree_ops_wrap_test {

// Compares addresses only and never reads the element, so it also answers correctly for an element
// that has just been taken out of the list.
bool Holds(const CElementList& list, const CElemeBaseAttrModel* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

CFloatPair Offset(const CElemeBaseAttrModel* element)
{
    return element->GetOffsetInParent();
}

void ExpectOffset(const CElemeBaseAttrModel* element, float x, float y)
{
    EXPECT_FLOAT_EQ(Offset(element).x, x) << "offset x";
    EXPECT_FLOAT_EQ(Offset(element).y, y) << "offset y";
}

// Checks edge by edge, so a failure shows which edge is off. The expected braces read left, top,
// right, bottom, not width and height: {130, 110, 280, 166} is 150 wide and 56 high.
void ExpectRect(const CIntRect& rect, const CIntRect& expected)
{
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
}

// A container at (100, 100) holding two children: one at offset (30, 20)
// and one at offset (100, 10), so the leftmost and the topmost child differ.
struct Nest {
    // The page has to stay the first member: members are initialised in declaration order, and
    // each pointer below is made by a call on it.
    LayoutPage page;
    CElemeBaseAttrModel* container = page.Add(nullptr, 100, 100, 400, 200);
    // Add takes page coordinates, not offsets: 130 - 100 and 120 - 100 give the offset (30, 20)
    // inside the container.
    CElemeBaseAttrModel* left = page.Add(container, 130, 120, 50, 40);
    CElemeBaseAttrModel* top = page.Add(container, 200, 110, 60, 30);
};

TEST(WrapInNewParent, TheParentSpansTheElementsWithTheirMarginsAndTakesTheirPlace)
{
    Nest nest;
    // The margins sit on the sides that decide the outer box: left reaches lowest and top reaches
    // furthest right.
    nest.left->margins.bottom = LayoutPage::Px(6);
    nest.top->margins.right = LayoutPage::Px(20);
    auto* wrapper = new CElemeBaseAttrModel();
    CIntRect repaint;

    CElementTreeOps(&nest.page.view).WrapInNewParent({nest.left, nest.top}, repaint, wrapper, true);

    // Left and top edges come from different children, 130 from left and 110 from top. The right
    // edge is 200 + 60 + 20 = 280 and the bottom edge 120 + 40 + 6 = 166, margins included.
    ExpectRect(wrapper->GetRect(), {130, 110, 280, 166});
    ASSERT_NE(wrapper->GetDrawObject(), nullptr);
    EXPECT_EQ(wrapper->parent, nest.container);
    EXPECT_EQ(wrapper->parentId, nest.container->GetId());
    EXPECT_EQ(wrapper->byte1, 1);
    // The wrapper is measured from the container at (100, 100): 130 - 100 and 110 - 100.
    ExpectOffset(wrapper, 30, 10);
    EXPECT_TRUE(Holds(nest.container->children, wrapper));
    EXPECT_FALSE(Holds(nest.container->children, nest.left));
    // Pointer, id and list membership are three separate records of the same link, so each is
    // checked for both children.
    for (CElemeBaseAttrModel* child : {nest.left, nest.top}) {
        EXPECT_EQ(child->parent, wrapper);
        EXPECT_EQ(child->parentId, wrapper->GetId());
        EXPECT_TRUE(Holds(wrapper->children, child));
    }
    // The children stay where they are on the page and only their offsets change: left is 120 -
    // 110 = 10 below the wrapper's top, top is 200 - 130 = 70 right of its left edge.
    ExpectOffset(nest.left, 0, 10);
    ExpectOffset(nest.top, 70, 0);
    EXPECT_EQ(nest.page.view.GetSelection().GetList(), CElementList{wrapper});
}

TEST(WrapInNewParent, WithoutBoundsTheParentKeepsItsOwnBox)
{
    Nest nest;
    // This box is neither the union of the children nor aligned with one of them, so a wrapper
    // resized by mistake would show in the rectangle below.
    CElemeBaseAttrModel* wrapper = nest.page.Box(nest.container, 110, 105, 300, 100);
    CIntRect repaint;

    CElementTreeOps(&nest.page.view).WrapInNewParent({nest.left, nest.top}, repaint, wrapper, false);

    ExpectRect(wrapper->GetRect(), {110, 105, 410, 205});
    // Offsets are taken from the wrapper's own corner (110, 105): 130 - 110 = 20 and 120 - 105 =
    // 15, then 90 and 5 for the other child.
    ExpectOffset(nest.left, 20, 15);
    ExpectOffset(nest.top, 90, 5);
    EXPECT_TRUE(Holds(nest.container->children, wrapper));
}

TEST(WrapInNewParent, AtPageLevelTheParentHasNoParentId)
{
    LayoutPage page;
    CElemeBaseAttrModel* a = page.Add(nullptr, 10, 10, 100, 50);
    CElemeBaseAttrModel* b = page.Add(nullptr, 150, 10, 100, 50);
    auto* wrapper = new CElemeBaseAttrModel();
    // A leftover id shows that wrapping at page level clears the field instead of leaving it
    // alone.
    wrapper->parentId = L"stale";
    CIntRect repaint;

    CElementTreeOps(&page.view).WrapInNewParent({a, b}, repaint, wrapper, true);

    EXPECT_EQ(wrapper->parent, nullptr);
    EXPECT_TRUE(wrapper->parentId.empty());
    EXPECT_EQ(page.view.GetElements(), CElementList{wrapper});
    // List equality also compares order, so the children must keep the order in which they were
    // passed.
    EXPECT_EQ(wrapper->children, (CElementList{a, b}));
}

TEST(RemoveParent, ChildrenMoveUpWithTheParentOffsetAddedAndTheParentIsDeleted)
{
    LayoutPage page;
    CElemeBaseAttrModel* outer = page.Add(nullptr, 0, 400, 600, 300);
    CElemeBaseAttrModel* inner = page.Add(outer, 50, 450, 300, 200);
    CElemeBaseAttrModel* child = page.Add(inner, 70, 470, 40, 40);
    CIntRect repaint;

    // With true the parent is deleted, so inner must not be used after this call.
    CElementTreeOps(&page.view).RemoveParent(inner, repaint, true);

    EXPECT_EQ(outer->children, CElementList{child});
    EXPECT_EQ(child->parent, outer);
    EXPECT_EQ(child->parentId, outer->GetId());
    // The child was at (20, 20) in inner and inner at (50, 50) in outer, so the sum is (70, 70)
    // and the child does not move on the page.
    ExpectOffset(child, 70, 70);
    EXPECT_EQ(page.view.GetSelection().GetList(), CElementList{child});
}

TEST(RemoveParent, AtPageLevelTheChildrenLoseTheirParentIdAndTheParentCanBeKept)
{
    Nest nest;
    CIntRect repaint;

    // With false the container is only detached. It stays readable for the checks below, and the
    // test has to free it.
    CElementTreeOps(&nest.page.view).RemoveParent(nest.container, repaint, false);

    EXPECT_FALSE(Holds(nest.page.view.GetElements(), nest.container));
    EXPECT_TRUE(nest.container->children.empty());
    for (CElemeBaseAttrModel* child : {nest.left, nest.top}) {
        EXPECT_TRUE(Holds(nest.page.view.GetElements(), child));
        EXPECT_EQ(child->parent, nullptr);
        EXPECT_TRUE(child->parentId.empty());
    }
    // The container's own offset (100, 100) is added to each child: (30, 20) becomes (130, 120)
    // and (100, 10) becomes (200, 110).
    ExpectOffset(nest.left, 130, 120);
    ExpectOffset(nest.top, 200, 110);
    delete nest.container;
}

TEST(WrapRecorded, TheParentStartsAtTheLeftmostAndTopmostElementsWithoutMargins)
{
    Nest nest;
    nest.top->margins.right = LayoutPage::Px(20);
    // A copy, because wrapping may give the element another row id while the check below needs the
    // old one.
    const std::wstring oldRow = nest.left->rowId;
    CRowTable& rows = nest.page.view.GetDocument().GetRows();
    ASSERT_NE(rows.FindRow(oldRow), nullptr);
    auto* wrapper = new CElemeBaseAttrModel();

    CElementTreeOps(&nest.page.view).WrapRecorded({nest.left, nest.top}, wrapper, true);

    // Right is 200 + 60 = 260 and bottom 120 + 40 = 160. The 20 px right margin is left out,
    // unlike in WrapInNewParent, which would give 280.
    ExpectRect(wrapper->GetRect(), {130, 110, 260, 160});
    ExpectOffset(wrapper, 30, 10);
    ExpectOffset(nest.left, 0, 10);
    ExpectOffset(nest.top, 70, 0);
    EXPECT_EQ(wrapper->parentId, nest.container->GetId());
    EXPECT_EQ(nest.left->parentId, wrapper->GetId());
    EXPECT_TRUE(Holds(nest.container->children, wrapper));
    EXPECT_EQ(wrapper->children.size(), 2u);
    EXPECT_EQ(rows.FindRow(oldRow), nullptr) << "the old row still lists the wrapped elements";
    EXPECT_EQ(nest.page.view.GetSelection().GetList(), CElementList{wrapper});
    EXPECT_TRUE(nest.page.view.IsModified());
    // The whole wrap must be a single undo step. This is an ASSERT because GetAction(0) below
    // needs that entry.
    ASSERT_EQ(nest.page.view.GetHistory().GetCount(), 1);
    auto* action = dynamic_cast<CActionMoreInsertRemoveFather*>(nest.page.view.GetHistory().GetAction(0));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetState(), CActionMoreInsertRemoveFather::kWrapped);
}

TEST(RemoveParentRecorded, ChildrenMoveUpOutOfTheirRowsAndMeasureFromTheirNewContainer)
{
    Nest nest;
    nest.left->margins.left = LayoutPage::Px(7);
    // Both row ids are copied before the call, since the elements leave these rows during it.
    const std::wstring containerRow = nest.container->rowId;
    const std::wstring leftRow = nest.left->rowId;
    CRowTable& rows = nest.page.view.GetDocument().GetRows();
    ASSERT_NE(rows.FindRow(containerRow), nullptr);

    CElementTreeOps(&nest.page.view).RemoveParentRecorded(nest.container, true);

    EXPECT_EQ(rows.FindRow(containerRow), nullptr);
    EXPECT_EQ(rows.FindRow(leftRow), nullptr);
    EXPECT_FALSE(Holds(nest.page.view.GetElements(), nest.container));
    EXPECT_TRUE(nest.container->children.empty());
    EXPECT_EQ(nest.left->parent, nullptr);
    EXPECT_TRUE(nest.left->parentId.empty());
    ExpectOffset(nest.left, 130, 120);
    ExpectOffset(nest.top, 200, 110);
    // The margin is now measured from the page's left edge, so the earlier 7 px gives way to the
    // element's full distance of 130.
    EXPECT_FLOAT_EQ(nest.left->GetMarginLeft(), 130.0f);
    EXPECT_TRUE(nest.page.view.IsModified());
    ASSERT_EQ(nest.page.view.GetHistory().GetCount(), 1);
    auto* action = dynamic_cast<CActionMoreInsertRemoveFather*>(nest.page.view.GetHistory().GetAction(0));
    ASSERT_NE(action, nullptr);
    // The history now owns the removed parent and frees it with the page.
    EXPECT_EQ(action->GetState(), CActionMoreInsertRemoveFather::kUnwrapped);
    EXPECT_EQ(action->GetParent(), nest.container);
}

}
