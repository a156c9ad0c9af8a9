// The layout change queue and the events that move, resize and re-fit
// elements after an edit.
#include <gtest/gtest.h>

#include "LayoutPage.h"
#include "canvas/CCanvasServices.h"
#include "model/CActionHideLock.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CElemeRowContext.h"
#include "model/CElementResizer.h"
#include "model/CEventModelPropertyHanld.h"
#include "model/CTEventQueue.h"
#include "model/CTWidthChangeEvent.h"
#include "model/helpers/HideDelta.h"

using tavrotest::LayoutPage;

namespace layout_events_test {

// Each test builds a small element tree on a LayoutPage, changes a size, margin, padding, text or
// visibility, and checks where siblings and parents end up. Most changes go through the view's
// queue: a Resize with a change info alters the element and posts an event, and Run carries out
// that event and those it posts in turn. The code in the change info decides how far the change
// spreads, for example to the row or only to the parent's overflow box. Other tests call an event,
// a handler, the resizer or the layout arithmetic directly. Each post takes ownership of its
// change info, so this helper makes a new one every time.
std::unique_ptr<CTChangeInfo> Change(std::int32_t code)
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = code;
    return info;
}

// A shrink-to-fit container at (x, y) holding a row of `count` boxes, each
// 100 wide and shrink-to-fit themselves.
struct ShrinkRow {
    CElemeBaseAttrModel* parent;
    std::vector<CElemeBaseAttrModel*> children;
};

// The children stand edge to edge and fill the parent exactly, 300 for three boxes, so growth of
// one child has no slack to vanish into. Every expected position is then a multiple of 100 plus
// what was added.
ShrinkRow MakeShrinkRow(LayoutPage& page, CElemeBaseAttrModel* grandparent, int x, int y, int count)
{
    ShrinkRow row;
    row.parent = page.Add(grandparent, x, y, 100 * count, 50);
    // Only the unit changes here; the rectangle keeps the size given to Add, which is the starting
    // size the tests count from.
    row.parent->width = LayoutPage::Unit(UnitCode::Min);
    for (int i = 0; i < count; ++i) {
        // Child positions use the same origin as the parent's x and y, not the parent's corner,
        // hence the added x.
        CElemeBaseAttrModel* child = page.Add(row.parent, x + 100 * i, y, 100, 50);
        child->width = LayoutPage::Unit(UnitCode::Min);
        row.children.push_back(child);
    }
    return row;
}

TEST(EventQueue, RunWithoutABatchDoesNothing)
{
    LayoutPage page;
    EXPECT_FALSE(page.view.GetQueue().Run());
}

// Both deltas are zero, so the post is dropped at the door whatever its code, and the count of
// pending events stays at 0.
TEST(EventQueue, AZeroSizeChangeIsNotPosted)
{
    LayoutPage page;
    CElemeBaseAttrModel* a = page.Add(nullptr, 0, 0, 100, 50);
    page.view.GetQueue().PostSizeChange(a, 0, 0, Change(ChangeCode::ResizeDrag));
    EXPECT_EQ(page.view.GetQueue().PendingCount(), 0u);
}

TEST(EventQueue, EventsPostedWhileRunningRunInTheSamePass)
{
    LayoutPage page;
    CElemeBaseAttrModel* outer = page.Add(nullptr, 0, 0, 300, 50);
    outer->width = LayoutPage::Unit(UnitCode::Min);
    ShrinkRow row = MakeShrinkRow(page, outer, 0, 0, 3);
    row.children[0]->Resize(40, 0, Change(ChangeCode::TextMeasured), false);
    // Only the child's own event waits at this point; the parents are untouched until Run, which
    // makes the widths below the work of one pass.
    ASSERT_EQ(page.view.GetQueue().PendingCount(), 1u);
    EXPECT_TRUE(page.view.GetQueue().Run());
    // The child's event resized the row's parent, whose own event (posted
    // during the run) resized the outer box in the same pass.
    EXPECT_EQ(row.parent->GetWidth(), 340);
    EXPECT_EQ(outer->GetWidth(), 340);
    EXPECT_EQ(page.view.GetQueue().PendingCount(), 0u);
    // The page's layout step follows the pass as a whole, once, and not each of the events in it.
    EXPECT_EQ(page.view.layoutRan, 1);
}

// Run discards the waiting events instead of keeping them for later, so the child's growth never
// reaches its sibling, still at 100, or the parent, still 200 wide.
TEST(EventQueue, DuringABuildAllRunEventsAreDroppedUnrun)
{
    LayoutPage page;
    ShrinkRow row = MakeShrinkRow(page, nullptr, 0, 0, 2);
    row.children[0]->Resize(40, 0, Change(ChangeCode::TextMeasured), false);
    // The flag sits in services reached from everywhere, not in the page. It has to be cleared
    // again before the test ends, or the queues of later tests would drop their events too.
    CanvasServices().SetBuildRunning(true);
    const bool ran = page.view.GetQueue().Run();
    CanvasServices().SetBuildRunning(false);
    EXPECT_FALSE(ran);
    EXPECT_EQ(page.view.GetQueue().PendingCount(), 0u);
    EXPECT_EQ(row.children[1]->GetLeft(), 100);
    EXPECT_EQ(row.parent->GetWidth(), 200);
}

TEST(WidthChange, GrowingAChildOfAShrinkToFitParentMovesItsRowAndFitsTheParent)
{
    LayoutPage page;
    CElemeBaseAttrModel* outer = page.Add(nullptr, 0, 0, 500, 50);
    outer->width = LayoutPage::Unit(UnitCode::Min);
    ShrinkRow row = MakeShrinkRow(page, outer, 0, 0, 3);
    // The neighbour starts at 300, flush with the right edge of the row's parent, so it must move
    // by exactly what that parent grows.
    CElemeBaseAttrModel* neighbour = page.Add(outer, 300, 0, 100, 50);
    neighbour->width = LayoutPage::Unit(UnitCode::Min);
    // Sharing a row is the precondition for the last check: the parent's change moves the
    // neighbour as a member of its own row.
    ASSERT_EQ(neighbour->rowId, row.parent->rowId);

    row.children[0]->Resize(40, 0, Change(ChangeCode::TextMeasured), false);
    page.view.GetQueue().Run();

    EXPECT_EQ(row.children[0]->GetLeft(), 0);
    EXPECT_EQ(row.children[1]->GetLeft(), 140);
    EXPECT_EQ(row.children[2]->GetLeft(), 240);
    EXPECT_EQ(row.parent->GetWidth(), 340);
    // The parent's change carries code 2, which passes on to its own row.
    EXPECT_EQ(neighbour->GetLeft(), 340);
}

// The child grows from 100 to 160 and now overlaps its sibling, which still stays at 100. The
// overflow box keeps its right edge at 200, since the sibling ends there and the grown child only
// reaches 160.
TEST(WidthChange, AResizeDragInAFixedParentOnlyRefitsTheOverflowBox)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 200, 100);
    CElemeBaseAttrModel* a = page.Add(parent, 0, 0, 100, 50);
    CElemeBaseAttrModel* b = page.Add(parent, 100, 0, 100, 50);
    a->Resize(60, 0, Change(ChangeCode::ResizeDrag), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(b->GetLeft(), 100);
    EXPECT_EQ(parent->GetLocalRectRaw().right, 200);
}

TEST(WidthChange, APercentWideParentInAShrinkToFitGrandparentIsRefittedInstead)
{
    LayoutPage page;
    CElemeBaseAttrModel* grandparent = page.Add(nullptr, 0, 0, 400, 100);
    grandparent->width = LayoutPage::Unit(UnitCode::Min);
    CElemeBaseAttrModel* parent = page.Add(grandparent, 0, 0, 200, 100);
    parent->width = LayoutPage::Unit(UnitCode::Percent, 50);
    CElemeBaseAttrModel* a = page.Add(parent, 0, 0, 100, 50);
    a->width = LayoutPage::Unit(UnitCode::Min);
    CElemeBaseAttrModel* b = page.Add(parent, 100, 0, 100, 50);
    // Resized without a change info, which queues nothing. The event can then be built by hand
    // below, and the pending count shows only what that event posts.
    a->Resize(30, 0, false);

    // The child's own event stops at the parent: its siblings stay and only
    // the parent's refit (code 9) is posted.
    CIntRect dirty;
    CTWidthChangeEvent event(a, 30, 0, Change(ChangeCode::TextMeasured));
    // Outside the queue nobody fills in the view and the dirty rectangle, so both are set before
    // Run.
    event.view = &page.view;
    event.dirty = &dirty;
    event.Run();
    EXPECT_EQ(b->GetLeft(), 100);
    EXPECT_EQ(page.view.GetQueue().PendingCount(), 1u);

    // The refit flows the parent's children again, as the page would.
    page.view.GetQueue().Run();
    // The child now ends at 100 + 30, and its sibling follows it there only through the parent's
    // refit.
    EXPECT_EQ(b->GetLeft(), 130);
}

TEST(WidthChange, HidingAnElementPostsTheNegatedSizeAndItsRowCloses)
{
    LayoutPage page;
    ShrinkRow row = MakeShrinkRow(page, nullptr, 0, 0, 3);
    CElemeBaseAttrModel* hidden = row.children[0];
    hidden->visible = 0;
    // The size is passed as a positive 100 both times; the visible flag gives the direction, so it
    // must be set before the post. With true as the last argument the change takes effect at once,
    // as the positions are checked without a Run.
    page.view.GetQueue().PostNoneChange(hidden, CIntPair{100, 0}, true);
    EXPECT_EQ(row.children[1]->GetLeft(), 0);
    EXPECT_EQ(row.children[2]->GetLeft(), 100);
    hidden->visible = 1;
    page.view.GetQueue().PostNoneChange(hidden, CIntPair{100, 0}, true);
    EXPECT_EQ(row.children[1]->GetLeft(), 100);
    EXPECT_EQ(row.children[2]->GetLeft(), 200);
}

// Neither Undo nor Redo is followed by a post or a Run here: the history action restores the flag
// and moves the row by itself.
TEST(WidthChange, UndoAndRedoOfHideCloseAndReopenTheRow)
{
    LayoutPage page;
    ShrinkRow row = MakeShrinkRow(page, nullptr, 0, 0, 3);
    CElemeBaseAttrModel* hidden = row.children[0];
    EXPECT_EQ(ComputeHideDelta(*hidden, &page.view).first, 100);
    // Hidden the way the page view's toggle does it.
    page.view.GetHistory().AddHideLock({hidden}, CActionHideLock::kVisibleFlag);
    hidden->visible = 0;
    page.view.GetQueue().PostNoneChange(hidden, ComputeHideDelta(*hidden, &page.view), true);
    ASSERT_EQ(row.children[1]->GetLeft(), 0);

    page.view.GetHistory().Undo();
    EXPECT_EQ(hidden->visible, 1);
    EXPECT_EQ(row.children[1]->GetLeft(), 100);
    EXPECT_EQ(row.children[2]->GetLeft(), 200);
    page.view.GetHistory().Redo();
    EXPECT_EQ(hidden->visible, 0);
    EXPECT_EQ(row.children[1]->GetLeft(), 0);
    EXPECT_EQ(row.children[2]->GetLeft(), 100);
}

// The fixed sibling counts to its right edge plus margin, 100 + 7 = 107. The stretch sibling
// counts to the parent's 400, not to its own edge and margin, which would give 95. A change that
// leaves the width alone makes even the fixed sibling count as 0.
TEST(NeighbourHandler, RightExtentsOfFixedAndStretchSiblings)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 400, 200);
    CElemeBaseAttrModel* fixed = page.Add(parent, 0, 0, 100, 50);
    fixed->margins.right = LayoutPage::Px(7);
    CElemeBaseAttrModel* stretch = page.Add(parent, 0, 50, 100, 50);
    stretch->width = LayoutPage::Unit(UnitCode::Max);
    stretch->margins.right = LayoutPage::Px(-5);

    struct Case {
        const char* name;
        CElemeBaseAttrModel* sibling;
        bool widthChanged;
        int expected;
    };
    for (const Case& c : {Case{"fixed", fixed, true, 107}, Case{"stretch", stretch, true, 400},
                          Case{"width unchanged", fixed, false, 0}}) {
        auto info = std::make_unique<CTChangeInfo>();
        info->widthChanged = c.widthChanged;
        CTWidthChangeEvent event(fixed, 0, 0, std::move(info));
        event.view = &page.view;
        auto handler = CEventModelPropertyHanld::Create(fixed);
        // The handler learns from the event whether the width changed, so the event is set before
        // the extent is asked for.
        handler->SetEvent(&event);
        EXPECT_EQ(handler->GetRightExtent(*c.sibling), c.expected) << c.name;
    }
    parent->positioned = 1;
    // This handler is given no event. The same element that counted as 107 above counts as 0 once
    // its parent is positioned.
    auto handler = CEventModelPropertyHanld::Create(fixed);
    EXPECT_EQ(handler->GetRightExtent(*fixed), 0);
}

// Floats are anchored on the right: the middle one keeps its right edge at 300 and its left edge
// goes from 200 to 160. The float before it moves by the same 40, from 100 to 60, and the one
// after it stays.
TEST(WidthChange, AFloatRightElementGrowingMovesTheFloatsBeforeItLeft)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 400, 100);
    std::vector<CElemeBaseAttrModel*> floats;
    for (int x : {100, 200, 300}) {
        // Box leaves the element unattached, so the arrangement and unit are already set when
        // AttachToParent puts it among the siblings.
        CElemeBaseAttrModel* f = page.Box(parent, x, 0, 100, 50);
        f->arrangement = Arrangement::FloatRight;
        f->width = LayoutPage::Unit(UnitCode::Min);
        f->AttachToParent(parent);
        floats.push_back(f);
    }
    floats[1]->Resize(40, 0, Change(ChangeCode::TextMeasured), true);
    page.view.GetQueue().Run();
    EXPECT_EQ(floats[0]->GetLeft(), 60);
    EXPECT_EQ(floats[1]->GetLeft(), 160);
    EXPECT_EQ(floats[2]->GetLeft(), 300);
}

// The row is as high as its tallest member, 60. The first box grows from 50 to 70, so the row
// grows by 10 and not by 20, and the box below goes from 100 to 110.
TEST(WidthChange, AGrowingRowPushesLaterRowsDownByWhatTheRowGrew)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 400, 300);
    CElemeBaseAttrModel* a = page.Add(parent, 0, 0, 100, 50);
    a->height = LayoutPage::Unit(UnitCode::Auto);
    page.Add(parent, 100, 0, 100, 60);
    CElemeBaseAttrModel* below = page.Add(parent, 0, 100, 100, 50);
    a->Resize(0, 20, Change(ChangeCode::TextMeasured), false);
    page.view.GetQueue().Run();
    EXPECT_EQ(below->GetTop(), 110);
}

// ---- Text ----

TEST(TextChange, AShrinkToFitElementTakesItsTextWidthAndAutoHeight)
{
    LayoutPage page;
    CElemeBaseAttrModel* text = page.Add(nullptr, 0, 0, 10, 10);
    text->width = LayoutPage::Unit(UnitCode::Min);
    text->height = LayoutPage::Unit(UnitCode::Auto);
    // The text is only posted here; the element takes its new size when the queue runs.
    page.view.GetQueue().SetTextAndPost(text, L"abcdef");
    page.view.GetQueue().Run();
    // Six characters of 6 pixels, one 16-pixel line (fixed metrics), plus
    // the wrapped text's one extra pixel.
    EXPECT_EQ(text->GetWidth(), 37);
    EXPECT_EQ(text->GetHeight(), 16);
}

// The width has a fixed unit, so it is the limit for wrapping: 30 / 6 gives five characters a
// line, and ten characters need 2 * 16 = 32 in height.
TEST(TextChange, AFixedWidthElementWrapsAndGrowsInHeight)
{
    LayoutPage page;
    CElemeBaseAttrModel* text = page.Add(nullptr, 0, 0, 30, 10);
    text->height = LayoutPage::Unit(UnitCode::Auto);
    page.view.GetQueue().SetTextAndPost(text, L"abcdefghij");
    page.view.GetQueue().Run();
    EXPECT_EQ(text->GetWidth(), 30);
    EXPECT_EQ(text->GetHeight(), 32);  // two lines of five characters
}

TEST(TextChange, TextIsNotLaidOutDuringABuildAllRun)
{
    LayoutPage page;
    CElemeBaseAttrModel* text = page.Add(nullptr, 0, 0, 30, 10);
    text->SetText(L"abc");
    CanvasServices().SetBuildRunning(true);
    // Called directly, not through the queue, so the refusal during a build comes from the layout
    // call itself.
    text->GetDrawObject()->LayoutText(0, false);
    CanvasServices().SetBuildRunning(false);
    EXPECT_FALSE(text->GetDrawObject()->HasTextLayout());
}

// ---- Layout arithmetic ----

struct PercentCase {
    int base;
    float percent;
    int marginPixels;  // margins: the integer part only
    int sizePixels;    // lengths: the fraction added as a float
};

class PercentArithmetic : public ::testing::TestWithParam<PercentCase> {};

// At 33.5 percent of 200 a margin takes 33 percent, which is 66, while a length takes the full
// 33.5 and gets 67. The remaining fraction of a pixel is cut off and not rounded: 50 percent of
// 301 is 150.5 and gives 150 for both.
TEST_P(PercentArithmetic, MarginsAndSizesResolveInWholePixels)
{
    const PercentCase& c = GetParam();
    const CUnitValue length = LayoutPage::Unit(UnitCode::Percent, c.percent);
    EXPECT_EQ(CElemeLayoutCalc::ResolveMarginPercent(length, c.base), c.marginPixels);

    LayoutPage page;
    // A parent whose content width is the base: 20 wider with 10 padding a side.
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, c.base + 20, 100);
    auto padding = std::make_unique<CBoxSides>();
    padding->left = LayoutPage::Px(10);
    padding->right = LayoutPage::Px(10);
    parent->SetPadding(std::move(padding));
    CElemeBaseAttrModel* child = page.Add(parent, 10, 0, 50, 50);
    CElementResizer resizer(child, &page.view);
    EXPECT_EQ(resizer.SetSize(child, CElementResizer::EditKey::Width, length), c.sizePixels);
    // SetSize returns the resolved pixels but the element keeps its percent unit, so the length
    // still depends on the parent.
    EXPECT_EQ(child->width.unit, UnitCode::Percent);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentArithmetic,
    ::testing::Values(PercentCase{301, 50.0f, 150, 150}, PercentCase{200, 33.5f, 66, 67},
        PercentCase{200, 100.0f, 200, 200}, PercentCase{7, 50.0f, 3, 3}));

// The right margin conflicts with a width taken from the container. The bottom margin alone would
// not, yet it stays unset too: the margins are applied together or not at all.
TEST(ApplyMargins, ASizedToContainerChildIsRefusedBeforeAnythingChanges)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 400, 100);
    CElemeBaseAttrModel* child = page.Add(parent, 0, 0, 100, 50);
    child->width = LayoutPage::Unit(UnitCode::Max);
    CBoxSides margins;
    margins.right = LayoutPage::Px(12);
    margins.bottom = LayoutPage::Px(7);
    CElemeLayoutCalc calc(&page.view);
    EXPECT_EQ(calc.ApplyMargins(*child, margins), MarginResult::RefusedSizedToContainer);
    EXPECT_EQ(child->margins.right.unit, UnitCode::Unset);
    EXPECT_EQ(child->margins.bottom.unit, UnitCode::Unset);
}

// The parent has no padding, so its content width is 301; half of that is 150.5, stored as a whole
// 150.
TEST(ApplyMargins, ANewRightMarginTakesAPercentAgainstTheContentWidth)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 301, 100);
    CElemeBaseAttrModel* child = page.Add(parent, 0, 0, 100, 50);
    CBoxSides margins;
    margins.right = LayoutPage::Unit(UnitCode::Percent, 50);
    CElemeLayoutCalc calc(&page.view);
    EXPECT_EQ(calc.ApplyMargins(*child, margins), MarginResult::Applied);
    EXPECT_EQ(child->margins.right.pixel, 150.0f);
}

TEST(ReflowChildren, AStretchChildIsResizedWithCode5ToTheContentRight)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 320, 100);
    CElemeBaseAttrModel* child = page.Add(parent, 20, 0, 200, 50);
    child->width = LayoutPage::Unit(UnitCode::Max);
    CElemeLayoutCalc calc(&page.view);
    CElemeRowContext context;
    // This amount is not what the child grows by. Its new width comes from the content's right
    // edge less its own left, 320 - 20 = 300, which is 100 more than before.
    context.horizontalChange = 120;
    calc.ReflowChildren(*parent, context);
    EXPECT_EQ(child->GetWidth(), 300);
    // The resize was posted with code 5, which does not reach the siblings.
    EXPECT_EQ(page.view.GetQueue().PendingCount(), 1u);
}

// The padding is added to the outside size, 200 + 10 and 100 + 5, so the content area keeps its
// size. The child moves by the same 10 and 5, and the sides left unset add nothing.
TEST(ApplyPadding, AFlowElementGrowsAndItsChildrenMoveIn)
{
    LayoutPage page;
    CElemeBaseAttrModel* box = page.Add(nullptr, 0, 0, 200, 100);
    CElemeBaseAttrModel* child = page.Add(box, 0, 0, 50, 50);
    CBoxSides padding;
    padding.left = LayoutPage::Px(10);
    padding.top = LayoutPage::Px(5);
    CElemeLayoutCalc calc(&page.view);
    calc.ApplyPadding(*box, &padding);
    EXPECT_EQ(box->GetWidth(), 210);
    EXPECT_EQ(box->GetHeight(), 105);
    EXPECT_EQ(child->GetLeft(), 10);
    EXPECT_EQ(child->GetTop(), 5);
    // The box already has its new size although the queue has not run; one event covers both
    // directions.
    EXPECT_EQ(page.view.GetQueue().PendingCount(), 1u);
}

}
