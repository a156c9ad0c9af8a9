// Measured size changes posted together and run in one pass must leave every
// element exactly where the same changes, each run on its own, leave it: a
// page-wide font change is one batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

#include "LayoutPage.h"
#include "OverflowExpectations.h"
#include "canvas/CCanvasServices.h"
#include "model/CTEventQueue.h"

using tavrotest::LayoutPage;

namespace batched_size_change_test {

std::unique_ptr<CTChangeInfo> Measured()
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::TextMeasured;
    return info;
}

std::string Geometry(const CElementList& list)
{
    std::ostringstream out;
    for (const CElemeBaseAttrModel* e : list) {
        const CIntRect r = e->GetRect();
        const CIntRect local = e->GetLocalRectRaw();
        out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ") local=(" << local.left << ","
            << local.top << "," << local.right << "," << local.bottom << ") w=" << e->width.pixel
            << " h=" << e->height.pixel << " {" << Geometry(e->children) << "}\n";
    }
    return out.str();
}

// The boxes of every element and the overflow box of every element without
// children; containers' overflow boxes are compared side by side below.
std::string Boxes(const CElementList& list)
{
    std::ostringstream out;
    for (const CElemeBaseAttrModel* e : list) {
        const CIntRect r = e->GetRect();
        out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ") w=" << e->width.pixel
            << " h=" << e->height.pixel;
        if (e->children.empty()) {
            const CIntRect local = e->GetLocalRectRaw();
            out << " local=(" << local.left << "," << local.top << "," << local.right << "," << local.bottom << ")";
        }
        out << " {" << Boxes(e->children) << "}\n";
    }
    return out.str();
}

// Where each side of an element's overflow box lies on the page.
CIntRect OverflowOnPage(const CElemeBaseAttrModel& e)
{
    const CIntRect local = e.GetLocalRectRaw();
    return {e.GetLeft() + local.left, e.GetTop() + local.top, e.GetLeft() + local.right, e.GetTop() + local.bottom};
}

// The page positions one side of a container's overflow box may take: its
// own edge, or the edge of a child's box with or without the child's margin.
std::vector<int> SideStops(const CElemeBaseAttrModel& e, int CIntRect::*side)
{
    std::vector<int> stops{e.GetRect().*side};
    for (const CElemeBaseAttrModel* child : e.children) {
        const CIntRect box = child->GetRect();
        const CIntRect withMargins{box.left - static_cast<int>(child->GetMarginLeft()),
            box.top - static_cast<int>(child->GetMarginTop()), box.right + static_cast<int>(child->GetMarginRight(true)),
            box.bottom + static_cast<int>(child->GetMarginBottom())};
        stops.push_back(box.*side);
        stops.push_back(withMargins.*side);
    }
    return stops;
}

// A container's overflow box is fitted to its children's boxes when one of
// their size changes runs and to their boxes with margins when a grown
// child's own overflow box moves; the two roads may end on different fits
// of the same children, but never on an extent that no child reaches.
void ExpectSameOverflow(const CElementList& oneByOne, const CElementList& batched, unsigned seed)
{
    ASSERT_EQ(oneByOne.size(), batched.size());
    auto a = oneByOne.begin();
    auto b = batched.begin();
    for (; a != oneByOne.end(); ++a, ++b) {
        ExpectSameOverflow((*a)->children, (*b)->children, seed);
        if ((*a)->children.empty())
            continue;
        const CIntRect one = OverflowOnPage(**a);
        const CIntRect all = OverflowOnPage(**b);
        for (int CIntRect::*side : {&CIntRect::left, &CIntRect::top, &CIntRect::right, &CIntRect::bottom}) {
            if (one.*side == all.*side)
                continue;
            const std::vector<int> stops = SideStops(**a, side);
            const auto reached = [&stops](int at) { return std::find(stops.begin(), stops.end(), at) != stops.end(); };
            EXPECT_TRUE(reached(one.*side) && reached(all.*side))
                << "seed " << seed << ": overflow side at " << one.*side << " one at a time, " << all.*side
                << " batched";
        }
    }
}

// A box sized by its text: shrink-to-fit width, automatic height.
CElemeBaseAttrModel* MeasuredBox(LayoutPage& page, CElemeBaseAttrModel* parent, int x, int y, int w, int h)
{
    CElemeBaseAttrModel* box = page.Box(parent, x, y, w, h);
    box->width = LayoutPage::Unit(UnitCode::Min);
    box->height = LayoutPage::Unit(UnitCode::Auto);
    return box;
}

// Pick 0 floats the box right, 1 floats it left; others leave it in the
// flow.
void FloatByPick(CElemeBaseAttrModel& box, int pick)
{
    if (pick == 0)
        box.arrangement = Arrangement::FloatRight;
    else if (pick == 1)
        box.floatLeft = true;
}

void RelayoutAll(CElementList& list)
{
    for (CElemeBaseAttrModel* element : list)
        RelayoutAll(element->children);
    if (!list.empty())
        list.front()->Relayout();
}

struct SizeChange {
    CElemeBaseAttrModel* element;
    int dx;
    int dy;
};

// A random page from one seed: a shrink-to-fit or fixed container of rows
// of text boxes, some floated left or right; then the size changes of a font
// change, all growing or all shrinking.
class RandomPage {
public:
    explicit RandomPage(unsigned seed) : random_(seed)
    {
        const bool shrinkToFit = Pick(2) == 0;
        CElemeBaseAttrModel* container = page.Add(nullptr, 0, 0, 900, 2000, L"container");
        if (shrinkToFit)
            container->width = LayoutPage::Unit(UnitCode::Min);
        container->height = LayoutPage::Unit(UnitCode::Auto);
        const int perRow = 1 + Pick(5);
        const int count = 1 + Pick(15);
        for (int i = 0; i < count; ++i)
            AddChild(container, (i % perRow) * 150, (i / perRow) * 60);
        RelayoutAll(page.view.GetElements());
        page.view.GetQueue().Run();
        const int sign = Pick(2) == 0 ? 1 : -1;
        PickChanges(container->children, sign);
    }

    void AddChild(CElemeBaseAttrModel* parent, int x, int y)
    {
        const int w = 60 + Pick(60);
        const int h = 20 + Pick(30);
        CElemeBaseAttrModel* box = MeasuredBox(page, parent, x, y, w, h);
        FloatByPick(*box, Pick(8));
        box->AttachToParent(parent);
    }

    void PickChanges(CElementList& list, int sign)
    {
        for (CElemeBaseAttrModel* element : list) {
            if (Pick(3) == 0)
                continue;
            changes.push_back({element, sign * Pick(20), sign * Pick(25)});
        }
    }

    std::string Geometry() { return batched_size_change_test::Geometry(page.view.GetElements()); }

    LayoutPage page;
    std::vector<SizeChange> changes;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::mt19937 random_;
};

// A random page of nested containers: rows of text boxes 150 pixels apart,
// some floated left or right, some positioned; a nested container, shrink
// to fit or fixed, takes a row of its own and holds rows of its own. A font
// change measures the text boxes again, all growing or all shrinking, and
// the containers follow.
class RandomNestedPage {
public:
    explicit RandomNestedPage(unsigned seed) : random_(seed)
    {
        CElemeBaseAttrModel* container = page.Add(nullptr, 0, 0, 900, 2000, L"container");
        FillContainer(container, 15, 0);
        RelayoutAll(page.view.GetElements());
        page.view.GetQueue().Run();
        const int sign = Pick(2) == 0 ? 1 : -1;
        PickChanges(container->children, sign);
    }

    std::string Boxes() { return batched_size_change_test::Boxes(page.view.GetElements()); }

    LayoutPage page;
    std::vector<SizeChange> changes;

private:
    void FillContainer(CElemeBaseAttrModel* container, int most, int depth)
    {
        if (Pick(2) == 0)
            container->width = LayoutPage::Unit(UnitCode::Min);
        container->height = LayoutPage::Unit(UnitCode::Auto);
        const int perRow = 1 + Pick(depth == 0 ? 5 : 3);
        const int count = 1 + Pick(most);
        const int left = container->GetLeft();
        int top = container->GetTop();
        for (int i = 0; i < count; ++i) {
            const int column = i % perRow;
            if (column == 0 && i > 0)
                top += 60;
            if (column == 0 && depth < 2 && Pick(8) == 0) {
                const int rows = 1 + Pick(2);
                CElemeBaseAttrModel* nested = page.Box(container, left, top, 3 * 150, rows * 60);
                nested->AttachToParent(container);
                FillContainer(nested, 3 * rows, depth + 1);
                top += rows * 60;
                continue;
            }
            AddTextBox(container, left + column * 150, top);
        }
    }

    void AddTextBox(CElemeBaseAttrModel* parent, int x, int y)
    {
        CElemeBaseAttrModel* box = MeasuredBox(page, parent, x, y, 60 + Pick(60), 20 + Pick(30));
        const int pick = Pick(10);
        FloatByPick(*box, pick);
        if (pick == 2)
            box->positioned = 1;
        box->AttachToParent(parent);
        if (box->IsPositioned())
            box->SyncPositionBlock(false, true);
    }

    void PickChanges(CElementList& list, int sign)
    {
        for (CElemeBaseAttrModel* element : list) {
            if (!element->children.empty()) {
                PickChanges(element->children, sign);
                continue;
            }
            if (Pick(3) == 0)
                continue;
            changes.push_back({element, sign * Pick(20), sign * Pick(25)});
        }
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::mt19937 random_;
};

// As a text measure resizes: a float-right box grows from its left-top
// corner, any other from its right-bottom one.
void Apply(const SizeChange& change)
{
    const bool fromLeftTop = change.element->arrangement == Arrangement::FloatRight;
    change.element->Resize(change.dx, change.dy, Measured(), fromLeftTop);
}

TEST(BatchedSizeChange, FifteenBoxesFiveToARowShrinkingTogetherSinkEachLaterRowOnce)
{
    LayoutPage page;
    CElemeBaseAttrModel* container = page.Add(nullptr, 0, 0, 900, 200);
    container->height = LayoutPage::Unit(UnitCode::Auto);
    std::vector<CElemeBaseAttrModel*> boxes;
    for (int i = 0; i < 15; ++i) {
        CElemeBaseAttrModel* box = page.Add(container, (i % 5) * 150, (i / 5) * 50, 140, 40);
        box->height = LayoutPage::Unit(UnitCode::Auto);
        boxes.push_back(box);
    }
    ASSERT_EQ(boxes[5]->GetTop(), 50);
    for (CElemeBaseAttrModel* box : boxes)
        box->Resize(0, -22, Measured(), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(boxes[5]->GetTop(), 28);
    EXPECT_EQ(boxes[9]->GetBottom(), 46);
    EXPECT_EQ(boxes[10]->GetTop(), 56);
}

// A row of two text boxes and a float-right one above a second row; the
// tall box and the float-right one are measured smaller. The float-right
// box gives up height at its top and keeps its bottom, so the row ends at
// the other box's bottom and the second row rises by the difference only.
struct ShrinkingRowWithAFloatRightBox {
    ShrinkingRowWithAFloatRightBox()
    {
        CElemeBaseAttrModel* container = page.Add(nullptr, 0, 0, 900, 200);
        container->height = LayoutPage::Unit(UnitCode::Auto);
        tall = Text(container, 0, 0, 49);
        Text(container, 150, 0, 38);
        floated = Text(container, 450, 0, 26);
        floated->arrangement = Arrangement::FloatRight;
        below = Text(container, 0, 60, 30);
        RelayoutAll(page.view.GetElements());
        page.view.GetQueue().Run();
        CanvasServices().SetActiveView(&page.view);
    }

    CElemeBaseAttrModel* Text(CElemeBaseAttrModel* parent, int x, int y, int h)
    {
        CElemeBaseAttrModel* box = page.Add(parent, x, y, 100, h);
        box->height = LayoutPage::Unit(UnitCode::Auto);
        return box;
    }

    std::vector<SizeChange> Changes() const { return {{tall, 0, -15}, {floated, 0, -23}}; }

    LayoutPage page;
    CElemeBaseAttrModel* tall = nullptr;
    CElemeBaseAttrModel* floated = nullptr;
    CElemeBaseAttrModel* below = nullptr;
};

TEST(BatchedSizeChange, AFloatRightBoxMeasuredSmallerKeepsItsBottomAndTheRowBelowRisesOnce)
{
    for (const bool together : {false, true}) {
        ShrinkingRowWithAFloatRightBox row;
        const int belowTop = row.below->GetTop();
        const int floatedBottom = row.floated->GetBottom();
        for (const SizeChange& change : row.Changes()) {
            Apply(change);
            if (!together)
                row.page.view.GetQueue().Run();
        }
        row.page.view.GetQueue().Run();
        EXPECT_EQ(row.floated->GetBottom(), floatedBottom) << "together " << together;
        EXPECT_EQ(row.below->GetTop(), belowTop - (49 - 38)) << "together " << together;
    }
}

// The same row when the tall box's height changes for another reason than
// its text while the float-right box's measure waits in the same batch:
// that measure still moved only the box's top.
TEST(BatchedSizeChange, AWaitingFloatRightMeasureKeepsItsBottomForAnotherKindOfChange)
{
    for (const bool together : {false, true}) {
        ShrinkingRowWithAFloatRightBox row;
        const int belowTop = row.below->GetTop();
        row.tall->Resize(0, -15, std::make_unique<CTChangeInfo>(), false);
        if (!together)
            row.page.view.GetQueue().Run();
        Apply({row.floated, 0, -23});
        row.page.view.GetQueue().Run();
        EXPECT_EQ(row.below->GetTop(), belowTop - (49 - 38)) << "together " << together;
    }
}

// Two copies of each random page: one takes its changes one at a time, the
// other in one batch; both must end with the same boxes.
template <class Page>
void ExpectBatchEqualsOneAtATime(std::string (Page::*shape)(), bool compareContainers)
{
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        Page oneByOne(seed);
        Page batched(seed);
        ASSERT_EQ((oneByOne.*shape)(), (batched.*shape)());
        for (const SizeChange& change : oneByOne.changes) {
            CanvasServices().SetActiveView(&oneByOne.page.view);
            Apply(change);
            oneByOne.page.view.GetQueue().Run();
        }
        CanvasServices().SetActiveView(&batched.page.view);
        for (const SizeChange& change : batched.changes)
            Apply(change);
        batched.page.view.GetQueue().Run();
        ASSERT_EQ((oneByOne.*shape)(), (batched.*shape)()) << "seed " << seed;
        if (compareContainers)
            ExpectSameOverflow(oneByOne.page.view.GetElements(), batched.page.view.GetElements(), seed);
    }
}

TEST(BatchedSizeChange, ARandomFontChangeInOneBatchEqualsItsChangesOneAtATime)
{
    ExpectBatchEqualsOneAtATime(&RandomPage::Geometry, false);
}

TEST(BatchedSizeChange, ARandomFontChangeOnNestedPagesInOneBatchEqualsItsChangesOneAtATime)
{
    ExpectBatchEqualsOneAtATime(&RandomNestedPage::Boxes, true);
}

CElemeBaseAttrModel* PositionedBox(LayoutPage& page, CElemeBaseAttrModel* parent, int x, int y, int w, int h)
{
    CElemeBaseAttrModel* box = page.Box(parent, x, y, w, h);
    box->positioned = 1;
    box->AttachToParent(parent);
    box->SyncPositionBlock(false, true);
    return box;
}

// A container whose children are all positioned takes no room for them: a
// change of one of them fits it as a container without children, not to a
// bottom at the top of the page.
TEST(BatchedSizeChange, AContainerOfPositionedChildrenFitsAsAnEmptyOne)
{
    LayoutPage page;
    CElemeBaseAttrModel* container = page.Add(nullptr, 0, 100, 400, 200);
    container->height = LayoutPage::Unit(UnitCode::Auto);
    CElemeBaseAttrModel* box = PositionedBox(page, container, 10, 120, 100, 40);
    box->Resize(0, 10, Measured(), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(container->GetTop(), 100);
    EXPECT_EQ(container->GetBottom(), 100);
}

CElemeBaseAttrModel* ShrinkToFitContainer(LayoutPage& page, int width)
{
    CElemeBaseAttrModel* container = page.Add(nullptr, 0, 0, width, 100);
    container->width = LayoutPage::Unit(UnitCode::Min);
    container->height = LayoutPage::Unit(UnitCode::Auto);
    return container;
}

CElemeBaseAttrModel* TextBox(LayoutPage& page, CElemeBaseAttrModel* parent, int x, int y, int w, bool floatRight)
{
    CElemeBaseAttrModel* box = MeasuredBox(page, parent, x, y, w, 30);
    if (floatRight)
        box->arrangement = Arrangement::FloatRight;
    box->AttachToParent(parent);
    return box;
}

void Settle(LayoutPage& page)
{
    RelayoutAll(page.view.GetElements());
    page.view.GetQueue().Run();
}

// The float-right box growing to the left pushes its row neighbour left,
// the parent widens and the row is shifted back: nothing stays left of the
// parent, and neither may its overflow box.
TEST(BatchedSizeChange, AFloatRightRowShiftedBackLeavesNoOverflowBehind)
{
    LayoutPage page;
    CElemeBaseAttrModel* container = ShrinkToFitContainer(page, 450);
    CElemeBaseAttrModel* first = TextBox(page, container, 0, 0, 80, true);
    CElemeBaseAttrModel* second = TextBox(page, container, 150, 0, 80, true);
    Settle(page);
    second->Resize(4, 0, Measured(), true);
    page.view.GetQueue().Run();
    EXPECT_EQ(first->GetLeft(), 0);
    EXPECT_EQ(container->GetWidth(), 454);
    tavrotest::ExpectOverflowIsOwnBox(*container);
}

// A widest flow row grows by one pixel; the float-right box of a narrower
// row follows the parent's new right edge but stays left of it.
TEST(BatchedSizeChange, ARowFollowingTheParentsEdgeDoesNotWidenItsOverflow)
{
    LayoutPage page;
    CElemeBaseAttrModel* container = ShrinkToFitContainer(page, 450);
    TextBox(page, container, 0, 0, 80, false);
    CElemeBaseAttrModel* floated = TextBox(page, container, 150, 0, 80, true);
    TextBox(page, container, 0, 50, 80, false);
    TextBox(page, container, 150, 50, 80, false);
    CElemeBaseAttrModel* widest = TextBox(page, container, 300, 50, 115, false);
    Settle(page);
    widest->Resize(1, 0, Measured(), false);
    page.view.GetQueue().Run();
    const int right = container->GetRight();
    const int floatedRight = floated->GetRight();
    widest->Resize(1, 0, Measured(), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(container->GetRight(), right + 1);
    EXPECT_EQ(floated->GetRight(), floatedRight + 1);
    EXPECT_EQ(widest->GetRight(), container->GetRight());
    tavrotest::ExpectOverflowIsOwnBox(*container);
}

// A positioned box below an auto-height parent stays in the parent's
// overflow box when a flowed sibling's text is measured again, so that it
// can still be hit and painted as the parent's overflow.
TEST(BatchedSizeChange, APositionedChildOutsideItsParentStaysInTheOverflowBox)
{
    LayoutPage page;
    CElemeBaseAttrModel* container = page.Add(nullptr, 0, 0, 400, 100);
    container->height = LayoutPage::Unit(UnitCode::Auto);
    CElemeBaseAttrModel* text = page.Add(container, 0, 0, 100, 40);
    text->height = LayoutPage::Unit(UnitCode::Auto);
    CElemeBaseAttrModel* badge = PositionedBox(page, container, 10, 150, 50, 50);
    Settle(page);
    text->Resize(0, 10, Measured(), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(container->GetBottom(), 50);
    const CIntRect overflow = OverflowOnPage(*container);
    EXPECT_EQ(overflow.top, 0);
    EXPECT_EQ(overflow.right, 400);
    EXPECT_EQ(overflow.bottom, badge->GetBottom());
}

}
