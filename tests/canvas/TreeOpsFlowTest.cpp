// Insertion at the drawn position, layout rows and the flow of a container.
#include <gtest/gtest.h>

#include <vector>

#include "LayoutPage.h"
#include "canvas/CCanvasServices.h"
#include "model/CElementTreeOps.h"
#include "model/CRowTable.h"
#include "support/ScriptedPrompts.h"

using tavrotest::LayoutPage;

namespace tree_ops_flow_test {

// Copies the list into a vector, so a whole order can be compared in one expectation.
std::vector<CElemeBaseAttrModel*> Order(const CElementList& list)
{
    return {list.begin(), list.end()};
}

TEST(InsertByFlow, IntoAnEmptyListStartsARowOfItsOwn)
{
    LayoutPage page;
    CElemeBaseAttrModel* a = page.Add(nullptr, 10, 10, 100, 50);
    EXPECT_EQ(Order(page.view.GetElements()), std::vector<CElemeBaseAttrModel*>{a});
    // The new row's id must also be known to the document's row table, not just stand in the
    // element.
    ASSERT_EQ(a->rowId.size(), 32u);
    EXPECT_NE(page.view.GetDocument().GetRows().FindRow(a->rowId), nullptr);
}

TEST(InsertByFlow, WhollyAboveARowBecomesANewRowBeforeIt)
{
    LayoutPage page;
    // Added first but drawn lower: the row starts at y 100, and the second element ends at 60.
    // Position decides the order, not the time of insertion.
    CElemeBaseAttrModel* below = page.Add(nullptr, 10, 100, 100, 50);
    CElemeBaseAttrModel* above = page.Add(nullptr, 10, 10, 100, 50);
    EXPECT_EQ(Order(page.view.GetElements()), (std::vector{above, below}));
    EXPECT_NE(above->rowId, below->rowId);
}

TEST(InsertByFlow, MoreThanHalfItsWidthLeftOfTheRowJoinsTheRowBeforeIt)
{
    LayoutPage page;
    CElemeBaseAttrModel* first = page.Add(nullptr, 100, 10, 100, 50);
    // Spans x 20 to 120 while the row starts at 100, so 80 of its 100 px lie to the left. It goes
    // in front of the first element but shares its row.
    CElemeBaseAttrModel* joining = page.Add(nullptr, 20, 20, 100, 50);
    EXPECT_EQ(Order(page.view.GetElements()), (std::vector{joining, first}));
    EXPECT_EQ(joining->rowId, first->rowId);
    EXPECT_EQ(page.view.GetDocument().GetRows().FindRow(first->rowId)->members.size(), 2u);
}

TEST(InsertByFlow, LessThanHalfItsWidthLeftStartsARowAfterAHigherRow)
{
    LayoutPage page;
    CElemeBaseAttrModel* first = page.Add(nullptr, 100, 10, 100, 50);
    // Spans x 60 to 160, so just 40 of its 100 px lie left of the row. Its top at 20 is below the
    // row's top at 10, which puts the new row after it.
    CElemeBaseAttrModel* lower = page.Add(nullptr, 60, 20, 100, 50);
    EXPECT_EQ(Order(page.view.GetElements()), (std::vector{first, lower}));
    EXPECT_NE(lower->rowId, first->rowId);
}

TEST(InsertByFlow, BesideARowMemberJoinsAfterIt)
{
    LayoutPage page;
    CElemeBaseAttrModel* a = page.Add(nullptr, 0, 0, 100, 50);
    CElemeBaseAttrModel* b = page.Add(nullptr, 150, 0, 100, 50);
    // The top need not match: at y 5 it still overlaps the row's 0 to 50 and starts right of b's
    // edge at 250.
    CElemeBaseAttrModel* c = page.Add(nullptr, 300, 5, 100, 50);
    EXPECT_EQ(Order(page.view.GetElements()), (std::vector{a, b, c}));
    EXPECT_EQ(b->rowId, a->rowId);
    EXPECT_EQ(c->rowId, a->rowId);
}

TEST(InsertByFlow, APositionedElementEndsTheScan)
{
    LayoutPage page;
    CElemeBaseAttrModel* flowed = page.Add(nullptr, 10, 10, 100, 50);
    // Box makes the element without inserting it, so it can be marked as positioned before
    // InsertIntoList looks at it.
    CElemeBaseAttrModel* positioned = page.Box(nullptr, 400, 400, 50, 50);
    positioned->positioned = 1;
    positioned->InsertIntoList(&page.view.GetElements());
    // Added last, yet it goes in front of the positioned element, which stays at the tail.
    CElemeBaseAttrModel* later = page.Add(nullptr, 10, 200, 100, 50);
    EXPECT_EQ(Order(page.view.GetElements()), (std::vector{flowed, later, positioned}));
}

// Three stacked rows: a and b at y 0, c at y 100, d and e at y 200, all 50
// high; a positioned element at the tail when asked. Insertion near the last
// row must land where the scan from the head puts it.
struct LastRowCase {
    const char* name;
    int x, y, height;
    bool positionedTail;
    std::vector<int> order;  // indexes into a..e, 5 = the new element, 6 = the positioned one
    int rowOf;  // index whose row the new element shares, -1 for a row of its own
};

class InsertNearTheLastRow : public ::testing::TestWithParam<LastRowCase> {};

TEST_P(InsertNearTheLastRow, LandsWhereTheScanFromTheHeadPutsIt)
{
    const LastRowCase& c = GetParam();
    LayoutPage page;
    // Elements in a braced list are evaluated from left to right, so the five are inserted in the
    // order of their indexes 0 to 4.
    std::vector<CElemeBaseAttrModel*> all = {page.Add(nullptr, 0, 0, 100, 50), page.Add(nullptr, 150, 0, 100, 50),
        page.Add(nullptr, 0, 100, 100, 50), page.Add(nullptr, 0, 200, 100, 50), page.Add(nullptr, 150, 200, 100, 50)};
    // Built in each case so that index 6 exists, but put on the page only when the case asks for
    // it.
    CElemeBaseAttrModel* positioned = page.Box(nullptr, 600, 600, 50, 50);
    if (c.positionedTail) {
        positioned->positioned = 1;
        positioned->InsertIntoList(&page.view.GetElements());
    }
    // Must be pushed before the positioned element, as the cases count on index 5 for the new one
    // and 6 for the positioned one.
    all.push_back(page.Add(nullptr, c.x, c.y, 100, c.height));
    all.push_back(positioned);
    std::vector<CElemeBaseAttrModel*> expected;
    for (int index : c.order)
        expected.push_back(all[index]);
    EXPECT_EQ(Order(page.view.GetElements()), expected) << c.name;
    // A row of its own means that the id differs from that of all five earlier elements, not just
    // its neighbours'.
    if (c.rowOf >= 0)
        EXPECT_EQ(all[5]->rowId, all[c.rowOf]->rowId) << c.name;
    else
        for (int i = 0; i < 5; ++i)
            EXPECT_NE(all[5]->rowId, all[i]->rowId) << c.name << " shares the row of " << i;
    // Without an insertion no list holds the element, so the test has to delete it itself.
    if (!c.positionedTail)
        delete positioned;
}

// Height and y decide the row: 160 to 190 fits between the rows ending at 150 and starting at 200
// and gets its own, while 105 to 155 overlaps c's row and joins it. The element drawn over d goes
// between d and e. The tests are named by index because the case names contain spaces, which test
// names may not.
INSTANTIATE_TEST_SUITE_P(Cases, InsertNearTheLastRow,
    ::testing::Values(LastRowCase{"below every row", 0, 300, 50, false, {0, 1, 2, 3, 4, 5}, -1},
        LastRowCase{"beside the last row's members", 300, 205, 50, false, {0, 1, 2, 3, 4, 5}, 3},
        LastRowCase{"between the last two rows", 0, 160, 30, false, {0, 1, 2, 5, 3, 4}, -1},
        LastRowCase{"beside a row above the last", 300, 105, 50, false, {0, 1, 2, 5, 3, 4}, 2},
        LastRowCase{"below every row, positioned tail", 0, 300, 50, true, {0, 1, 2, 3, 4, 5, 6}, -1},
        LastRowCase{"over a member of the last row", 10, 210, 50, false, {0, 1, 2, 3, 5, 4}, 3}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A chain of ancestors and the kinds that children added to its innermost element must end up
// with.
struct KindCase {
    std::vector<int> ancestors;  // outermost first; the last one is the parent
    std::vector<int> expectedKinds;  // of the children added one after another
};

class ChildKindFixUp : public ::testing::TestWithParam<KindCase> {};

TEST_P(ChildKindFixUp, ChildTakesTheKindItsParentCalls)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = nullptr;
    int y = 0;
    for (int kind : GetParam().ancestors) {
        // Each ancestor starts 10 px lower than the one around it, and all end at 600, so the
        // chain nests.
        parent = page.Add(parent, 0, y, 600, 600 - y);
        // Written after the insertion, so the kind listed in the case stands whatever the
        // insertion itself chose.
        parent->kind = kind;
        y += 10;
    }
    for (std::size_t i = 0; i < GetParam().expectedKinds.size(); ++i) {
        // The children are 50 high and 60 apart, so they do not overlap and keep the order they
        // are added in.
        CElemeBaseAttrModel* child = page.Add(parent, 0, y + 60 * static_cast<int>(i), 100, 50);
        EXPECT_EQ(child->kind, GetParam().expectedKinds[i]) << "child " << i;
        // The draw object carries a kind of its own, which has to follow the element's.
        EXPECT_EQ(child->GetDrawObject()->kind, GetParam().expectedKinds[i]);
    }
}

// Two cases need more than the parent's kind: in a Dl the first child becomes Dt and later ones
// Dd, and in a link the child is a Span or a Div depending on what surrounds the link.
INSTANTIATE_TEST_SUITE_P(Kinds, ChildKindFixUp,
    ::testing::Values(KindCase{{ElemeKind::Ul}, {ElemeKind::Li, ElemeKind::Li}},
        KindCase{{ElemeKind::Dl}, {ElemeKind::Dt, ElemeKind::Dd, ElemeKind::Dd}},
        KindCase{{ElemeKind::Em, ElemeKind::Link}, {ElemeKind::Span}},
        KindCase{{ElemeKind::Div, ElemeKind::Link}, {ElemeKind::Div}},
        KindCase{{ElemeKind::B}, {ElemeKind::Span}},
        KindCase{{ElemeKind::Span}, {ElemeKind::Div}}));

TEST(InsertByFlow, AListItemInsideALinkBecomesADiv)
{
    LayoutPage page;
    CElemeBaseAttrModel* link = page.Add(nullptr, 0, 0, 500, 500);
    link->kind = ElemeKind::Link;
    CElemeBaseAttrModel* item = page.Box(link, 0, 0, 100, 50);
    // The kind is set before the attachment, since attaching is what corrects it.
    item->kind = ElemeKind::Li;
    item->AttachToParent(link);
    EXPECT_EQ(item->kind, ElemeKind::Div);
}

// A browser closes the outer link where a nested one starts.
TEST(InsertByFlow, ALinkInsideALinkAtAnyDepthBecomesADiv)
{
    LayoutPage page;
    CElemeBaseAttrModel* link = page.Add(nullptr, 0, 0, 500, 500);
    link->kind = ElemeKind::Link;
    CElemeBaseAttrModel* box = page.Add(link, 0, 0, 300, 300);
    // Once directly in the link and once in a box inside it, so checking the parent alone would
    // not be enough.
    for (CElemeBaseAttrModel* parent : {link, box}) {
        CElemeBaseAttrModel* inner = page.Box(parent, 0, 0, 100, 50);
        inner->kind = ElemeKind::Link;
        inner->AttachToParent(parent);
        EXPECT_EQ(inner->kind, ElemeKind::Div);
    }
    CElemeBaseAttrModel* outside = page.Box(nullptr, 0, 0, 100, 50);
    outside->kind = ElemeKind::Link;
    // No link among its ancestors, so the kind stays as it was.
    outside->AttachToParent(page.Add(nullptr, 0, 520, 200, 60));
    EXPECT_EQ(outside->kind, ElemeKind::Link);
}

TEST(AttachToRowId, AnUnknownRowIsReportedAndChangesNothing)
{
    LayoutPage page;
    // Catches the message, so the test can read its text and see that there was exactly one.
    tavrotest::ScriptedPrompts prompts;
    CElemeBaseAttrModel* a = page.Add(nullptr, 0, 0, 100, 50);
    const std::wstring before = a->rowId;
    CElementTreeOps ops(&page.view);
    // The id is not in the row table, so the element must keep the row it already has.
    ops.AttachToRowId(*a, L"NOSUCHROW");
    EXPECT_EQ(a->rowId, before);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], L"无法找到ROWID");
}

TEST(InsertByFlow, WithoutAViewTheElementStillJoinsTheList)
{
    // Clears the active view, so there is no document whose row table could hand out a row.
    CanvasServices().SetActiveView(nullptr);
    CElementList list;
    CElemeBaseAttrModel first;
    CElemeBaseAttrModel second;
    first.InsertIntoList(&list);
    second.InsertIntoList(&list);
    EXPECT_EQ(Order(list), (std::vector{&first, &second}));
    // The list is in order, but without a view no row id is given.
    EXPECT_TRUE(second.rowId.empty());
}

// ---- Flow ----

// It still takes its line: its top margin places it, and the box after it
// starts below it.
TEST(Flow, AChildLeftOfTheContentBoxGetsANegativeLeftMarginAndItsLine)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 100, 100, 300, 200);
    CElemeBaseAttrModel* child = page.Add(parent, 80, 120, 50, 30);
    CElemeBaseAttrModel* below = page.Add(parent, 110, 170, 50, 30);
    // Relayout is called on one child but also sets the margins of the sibling below it, as the
    // last expectation shows.
    child->Relayout();
    EXPECT_EQ(child->margins.left.unit, UnitCode::Px);
    // The child starts at 80 and the parent's content at 100, hence -20. Its line ends at 120 + 30
    // = 150, which leaves 20 up to the next box at 170.
    EXPECT_EQ(child->margins.left.pixel, -20.0f);
    EXPECT_EQ(child->margins.top.pixel, 20.0f);
    EXPECT_EQ(below->margins.top.pixel, 20.0f);
}

TEST(Flow, MarginsReproduceTheDrawnPositions)
{
    LayoutPage page;
    CElemeBaseAttrModel* a = page.Add(nullptr, 20, 30, 100, 50);
    CElemeBaseAttrModel* b = page.Add(nullptr, 150, 40, 100, 50);
    CElemeBaseAttrModel* c = page.Add(nullptr, 10, 120, 100, 50);
    // One call lays out the whole list, so b and c have their margins too.
    a->Relayout();
    EXPECT_EQ(a->margins.left.pixel, 20.0f);
    EXPECT_EQ(a->margins.top.pixel, 30.0f);
    EXPECT_EQ(b->margins.left.pixel, 30.0f);  // from a's right edge
    // Measured from the top of the line, not from a's top at 30.
    EXPECT_EQ(b->margins.top.pixel, 40.0f);
    EXPECT_EQ(c->margins.left.pixel, 10.0f);  // a new line starts at the content left
    EXPECT_EQ(c->margins.top.pixel, 30.0f);   // below the line's bottom at 90
    // Set for a, which shares its line with b, and not for c, which stands alone on its own.
    EXPECT_TRUE(a->IsFloatLeft());
    EXPECT_FALSE(c->IsFloatLeft());
}

TEST(Flow, RightOverflowIsPulledBackAndTheWrapLimitIsSetOncePerRow)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 300, 200);
    CElemeBaseAttrModel* a = page.Add(parent, 0, 0, 100, 50);
    page.Add(parent, 150, 0, 100, 50);
    CElemeBaseAttrModel* c = page.Add(parent, 280, 0, 100, 50);
    CElemeBaseAttrModel* d = page.Add(parent, 320, 0, 100, 50);
    // D starts beyond the parent's edge at 300 and must still be in the same row for the numbers
    // below to hold.
    ASSERT_EQ(d->rowId, a->rowId);
    a->Relayout();
    EXPECT_EQ(c->rightOverflow, 1);
    // C ends at 380, 80 px past the content's right edge at 300, and the negative margin takes
    // that back.
    EXPECT_EQ(c->margins.right.pixel, -80.0f);
    EXPECT_EQ(d->rightOverflow, 1);
    // Beyond the edge: its distance from c's left less c's margin (250).
    EXPECT_EQ(d->margins.right.pixel, -170.0f);
}

TEST(Flow, AFloatRightRowOfTwoIsPlacedFromTheRight)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 400, 200);
    CElemeBaseAttrModel* left = page.Box(parent, 200, 0, 80, 50);
    CElemeBaseAttrModel* right = page.Box(parent, 300, 0, 80, 50);
    // Set before attaching, so the arrangement is already known when the two find their row.
    left->arrangement = Arrangement::FloatRight;
    right->arrangement = Arrangement::FloatRight;
    left->AttachToParent(parent);
    right->AttachToParent(parent);
    ASSERT_EQ(left->rowId, right->rowId);
    // Given before the layout as an input: it takes 5 px from the room between the two boxes.
    right->margins.left = LayoutPage::Px(5);
    left->Relayout();
    // The row is worked out from its right end: 400 - 380 = 20 for the last box, then 300 - 5 -
    // 280 = 15 for the one before it.
    EXPECT_EQ(right->margins.right.pixel, 20.0f);  // from the content right 400
    EXPECT_EQ(left->margins.right.pixel, 15.0f);   // from 300 less right's margin-left 5
    EXPECT_TRUE(left->IsFloatLeft());
    EXPECT_TRUE(right->IsFloatLeft());
}

TEST(Flow, TrailingPositionedChildrenLeaveAFloatRightRowUncompleted)
{
    LayoutPage page;
    CElemeBaseAttrModel* parent = page.Add(nullptr, 0, 0, 400, 200);
    CElemeBaseAttrModel* floated = page.Box(parent, 300, 0, 80, 50);
    floated->arrangement = Arrangement::FloatRight;
    floated->AttachToParent(parent);
    CElemeBaseAttrModel* positioned = page.Box(parent, 10, 100, 20, 20);
    // The positioned child comes last in the parent, so the floated row is not closed by the end
    // of the list.
    positioned->positioned = 1;
    positioned->AttachToParent(parent);
    floated->Relayout();
    // The right margin would be written on completing the row; here it keeps the unit it had
    // before the layout.
    EXPECT_EQ(floated->margins.right.unit, UnitCode::Unset);
}

TEST(Flow, FloatingLeftSavesAMaxWidthAndCentringAndGivesThemBack)
{
    LayoutPage page;
    CElemeBaseAttrModel* a = page.Add(nullptr, 0, 0, 100, 50);
    CElemeBaseAttrModel* b = page.Add(nullptr, 150, 0, 100, 50);
    // A maximal width and centring cannot be kept beside a in one row, so the layout replaces both
    // and remembers them.
    b->width.unit = UnitCode::Max;
    b->centred = true;
    a->Relayout();
    EXPECT_EQ(b->width.unit, UnitCode::Px);
    EXPECT_FALSE(b->centred);
    ASSERT_TRUE(b->floatSaved);
    // The row table and the list both point to a, so it leaves both before it is deleted; the
    // layout of b would otherwise reach a dead element.
    page.view.GetDocument().GetRows().RemoveRowMember(*a);
    page.view.GetElements().remove(a);
    delete a;
    // B is now alone in its row and no longer floats, so it gets the saved values back and the
    // saved mark is cleared.
    b->Relayout();
    EXPECT_EQ(b->width.unit, UnitCode::Max);
    EXPECT_TRUE(b->centred);
    EXPECT_FALSE(b->floatSaved);
}

}
