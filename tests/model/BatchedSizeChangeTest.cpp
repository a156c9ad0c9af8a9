// Measured size changes posted together and run in one pass must leave every
// element exactly where the same changes, each run on its own, leave it: a
// page-wide font change is one batch.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "LayoutPage.h"
#include "model/CTEventQueue.h"

using tavrotest::LayoutPage;

namespace {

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
// children. A container's overflow box is refitted to the extent seen by
// whichever of its children's changes runs last, so that order shows in it.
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
        CElemeBaseAttrModel* box = page.Box(parent, x, y, w, h);
        box->width = LayoutPage::Unit(UnitCode::Min);
        box->height = LayoutPage::Unit(UnitCode::Auto);
        switch (Pick(8)) {
        case 0:
            box->arrangement = Arrangement::FloatRight;
            break;
        case 1:
            box->floatLeft = true;
            break;
        default:
            break;
        }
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

    std::string Geometry() { return ::Geometry(page.view.GetElements()); }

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

    std::string Boxes() { return ::Boxes(page.view.GetElements()); }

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
        CElemeBaseAttrModel* box = page.Box(parent, x, y, 60 + Pick(60), 20 + Pick(30));
        box->width = LayoutPage::Unit(UnitCode::Min);
        box->height = LayoutPage::Unit(UnitCode::Auto);
        switch (Pick(10)) {
        case 0:
            box->arrangement = Arrangement::FloatRight;
            break;
        case 1:
            box->floatLeft = true;
            break;
        case 2:
            box->positioned = 1;
            break;
        default:
            break;
        }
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

void Apply(const SizeChange& change)
{
    change.element->Resize(change.dx, change.dy, Measured(), false);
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

// Two copies of each random page: one takes its changes one at a time, the
// other in one batch; both must end with the same boxes.
template <class Page>
void ExpectBatchEqualsOneAtATime(std::string (Page::*shape)())
{
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        Page oneByOne(seed);
        Page batched(seed);
        ASSERT_EQ((oneByOne.*shape)(), (batched.*shape)());
        for (const SizeChange& change : oneByOne.changes) {
            TheApp().SetActiveView(&oneByOne.page.view);
            Apply(change);
            oneByOne.page.view.GetQueue().Run();
        }
        TheApp().SetActiveView(&batched.page.view);
        for (const SizeChange& change : batched.changes)
            Apply(change);
        batched.page.view.GetQueue().Run();
        ASSERT_EQ((oneByOne.*shape)(), (batched.*shape)()) << "seed " << seed;
    }
}

TEST(BatchedSizeChange, ARandomFontChangeInOneBatchEqualsItsChangesOneAtATime)
{
    ExpectBatchEqualsOneAtATime(&RandomPage::Geometry);
}

TEST(BatchedSizeChange, ARandomFontChangeOnNestedPagesInOneBatchEqualsItsChangesOneAtATime)
{
    ExpectBatchEqualsOneAtATime(&RandomNestedPage::Boxes);
}

// A container whose children are all positioned takes no room for them: a
// change of one of them fits it as a container without children, not to a
// bottom at the top of the page.
TEST(BatchedSizeChange, AContainerOfPositionedChildrenFitsAsAnEmptyOne)
{
    LayoutPage page;
    CElemeBaseAttrModel* container = page.Add(nullptr, 0, 100, 400, 200);
    container->height = LayoutPage::Unit(UnitCode::Auto);
    CElemeBaseAttrModel* box = page.Box(container, 10, 120, 100, 40);
    box->positioned = 1;
    box->AttachToParent(container);
    box->SyncPositionBlock(false, true);
    box->Resize(0, 10, Measured(), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(container->GetTop(), 100);
    EXPECT_EQ(container->GetBottom(), 100);
}

}
