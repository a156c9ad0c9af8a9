/*
 * Exercises the element model: defaults, geometry, box measures, sizing rules, names, ownership
 * and moves. An element answers from its draw object when it has one and from its own fields
 * otherwise, so many tests set up one of the two and some compare both. Several text getters also
 * store the length they work out, so a read can change the element. Attached children are deleted
 * by their parent, which is why the tests create them with new and do not delete them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "support/TestLengths.h"

using tavrotest::Px;

namespace element_model_test {

// Builds a length that has a unit but no number, as keyword lengths such as auto or none need.
CUnitValue OfUnit(std::int32_t unit)
{
    CUnitValue length;
    length.unit = unit;
    return length;
}

TEST(ElementModelTest, NewElementHasTheDefaults)
{
    CElemeBaseAttrModel element;
    // The id is 32 hexadecimal digits without separators. The line below compares it with that of
    // a second element, as ids must differ between elements.
    EXPECT_TRUE(std::regex_match(element.GetId(), std::wregex(L"[0-9A-Fa-f]{32}")));
    EXPECT_NE(element.GetId(), CElemeBaseAttrModel().GetId());
    EXPECT_EQ(element.arrangement, Arrangement::Flow);
    EXPECT_EQ(element.visible, 1);
    EXPECT_EQ(element.locked, 0);
    EXPECT_EQ(element.drawn, 1);
    EXPECT_EQ(element.defaultBorder, 1);
    EXPECT_EQ(element.displayBits, 1);
    EXPECT_EQ(element.resizable, 1);
    EXPECT_EQ(element.word9, 1);
    EXPECT_EQ(element.word17, -1);
    EXPECT_EQ(element.instanceKind, 1);
    EXPECT_TRUE(element.widthResizable);
    EXPECT_EQ(element.nameIndex.valid, 1);
    EXPECT_TRUE(element.children.empty());
    EXPECT_TRUE(element.triggers.events.empty());
    EXPECT_EQ(element.style, nullptr);
    EXPECT_EQ(element.font, nullptr);
    EXPECT_EQ(element.padding, nullptr);
    EXPECT_EQ(element.position, nullptr);
    EXPECT_EQ(element.GetDrawObject(), nullptr);
    EXPECT_TRUE(element.width.IsUnset());
    EXPECT_TRUE(element.GetParentId().empty());
    EXPECT_TRUE(element.IsDisplayed());
    EXPECT_TRUE(element.IsSelectable());
}

TEST(ElementModelTest, GeometryReadsTheDrawObjectFirst)
{
    CElemeBaseAttrModel parent;
    // Allocated with new because the parent takes ownership when the child is attached; a child on
    // the stack would be destroyed twice.
    auto* child = new CElemeBaseAttrModel;
    child->AttachAsChild(&parent);
    CElemeBaseAttrModel& element = *child;
    element.SetRect(10, 20, 110, 70);
    element.offsetInParent = {4.0f, 5.0f};
    element.text = L"own";
    element.inputType = 2;

    EXPECT_EQ(element.GetLeft(), 10);
    EXPECT_EQ(element.GetBottom(), 70);
    EXPECT_EQ(element.GetWidth(), 100);
    EXPECT_EQ(element.GetHeight(), 50);
    EXPECT_EQ(element.GetOffsetX(), 4.0f);
    EXPECT_EQ(element.GetText(), L"own");
    EXPECT_EQ(element.GetInputType(), 2);

    element.SetDrawObject(std::make_unique<CElementDraw>());
    CElementDraw* draw = element.GetDrawObject();
    // Positions are truncated when read, and the right edge is truncated after the sum: 30.7 +
    // 20.5 = 51.2 gives 51, while the left edge gives 30 and the width 20. Right minus left is
    // therefore 21, not the reported width, so the two must not be swapped for each other.
    draw->x = 30.7f;
    draw->y = 40.2f;
    draw->width = 20.5f;
    draw->height = 10.0f;
    draw->offsetX = 7.0f;
    draw->text = L"drawn";
    draw->inputType = 9;

    EXPECT_EQ(element.GetLeft(), 30);
    EXPECT_EQ(element.GetTop(), 40);
    EXPECT_EQ(element.GetRight(), 51);
    EXPECT_EQ(element.GetWidth(), 20);
    EXPECT_EQ(element.GetHeight(), 10);
    EXPECT_EQ(element.GetOffsetX(), 7.0f);
    EXPECT_EQ(element.GetText(), L"drawn");
    EXPECT_EQ(element.GetInputType(), 9);
    const CIntRect rect = element.GetRect();
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.bottom, 50);
    // The element's own fields are left alone until synchronised.
    EXPECT_EQ(element.outerRect.left, 10);
    // From here on the element's own rectangle, text and offset match the draw object. Code that
    // reads the fields directly has to call this first.
    element.SyncFromDrawObject();
    EXPECT_EQ(element.outerRect.left, 30);
    EXPECT_EQ(element.text, L"drawn");
    EXPECT_EQ(element.offsetInParent.x, 7.0f);

    // Setting the text writes both copies, so no synchronising is needed after it.
    element.SetText(L"both");
    EXPECT_EQ(draw->text, L"both");
    EXPECT_EQ(element.text, L"both");
}

TEST(ElementModelTest, StyleAndFontAreSharedWithTheDrawObject)
{
    CElemeBaseAttrModel element;
    EXPECT_EQ(element.GetStyleTable(false), nullptr);
    element.SetDrawObject(std::make_unique<CElementDraw>());
    // With true the table is created on demand, and the draw object gets a pointer to the same
    // table, so a change made through either is seen by both. With false a missing table is
    // reported as null.
    CStyleTable* created = element.GetStyleTable(true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(element.GetDrawObject()->GetStyleTable(), created);

    created->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
    EXPECT_TRUE(element.GetBackgroundColor().Equals(created->backgroundColor));

    auto previous = element.SetFont(std::make_unique<CFontStyle>());
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(element.GetDrawObject()->GetFontStyle(), element.GetFont());
    // The setter hands ownership of the old table to the caller and clears the draw object's
    // pointer too, which would otherwise dangle once the old table is freed.
    auto old = element.SetStyleTable(nullptr);
    EXPECT_EQ(old.get(), created);
    EXPECT_EQ(element.GetDrawObject()->GetStyleTable(), nullptr);
}

TEST(ElementModelTest, BordersPaddingAndMargins)
{
    CElemeBaseAttrModel element;
    element.SetRect(0, 0, 200, 100);
    EXPECT_EQ(element.GetPaddingLeft(), 0.0f);
    EXPECT_EQ(element.GetBorderLeftWidth(), 0);
    EXPECT_EQ(element.GetContentWidth(), 200);

    // A single border width is truncated, 2.6 to 2, but the sums are truncated after adding: 3 +
    // 2.6 gives 5, and 1.5 + 1.5 gives 3 where separate truncation would give 2. The content width
    // subtracts the whole border sum and then the padding, 200 - 5 - 14.5 = 180.5, which reads as
    // 180; with 5.6 for the borders it would be 179.
    CStyleTable* style = element.GetStyleTable(true);
    style->border.left.width = Px(3);
    style->border.right.width.pixel = 2.6f;
    style->border.top.width.pixel = 1.5f;
    style->border.bottom.width.pixel = 1.5f;
    auto padding = std::make_unique<CBoxSides>();
    padding->left = Px(10);
    padding->right.pixel = 4.5f;
    element.SetPadding(std::move(padding));

    EXPECT_EQ(element.GetBorderRightWidth(), 2);
    EXPECT_EQ(element.GetBorderLeftRight(), 5);
    EXPECT_EQ(element.GetBorderTopBottom(), 3);
    EXPECT_EQ(element.GetPaddingLeftRight(), 14.5f);
    EXPECT_EQ(element.GetContentLeft(), 13);
    EXPECT_EQ(element.GetContentWidth(), 180);

    // The flag turns a negative margin into 0; without it the sign is kept.
    element.margins.right = Px(-5);
    EXPECT_EQ(element.GetMarginRight(true), 0.0f);
    EXPECT_EQ(element.GetMarginRight(false), -5.0f);
}

TEST(ElementModelTest, WidthAndHeightText)
{
    CElemeBaseAttrModel element;
    // The text leaves the border out, 120 - 2 = 118, and the getter fills the unset width with
    // that px length, as the checks after it show. A height that is already auto keeps its
    // keyword.
    element.SetRect(0, 0, 120, 40);
    element.GetStyleTable(true)->border.left.width = Px(2);
    EXPECT_EQ(element.GetWidthText(), L"118px");
    EXPECT_EQ(element.width.unit, UnitCode::Px);
    EXPECT_EQ(element.width.intPart, 118);
    element.height = OfUnit(UnitCode::Auto);
    EXPECT_EQ(element.GetHeightText(), L"auto");
}

TEST(ElementModelTest, OffsetTextsAreWorkedOutWhenUnset)
{
    CPageData page;
    page.width = 1000;
    // A positioned element takes its offsets from where it lies, while the flow element further
    // down takes them from its margins. The codes passed to GetPositionText are position keys: 1
    // is left, 100 the width and 101 the height; 3 is no key and gives an empty text.
    CElemeBaseAttrModel positioned;
    positioned.page = &page;
    positioned.SetRect(30, 20, 130, 60);
    positioned.positioned = 1;
    EXPECT_EQ(positioned.GetLeftText(), L"30px");
    EXPECT_EQ(positioned.GetTopText(), L"20px");
    EXPECT_EQ(positioned.GetPositionText(1), L"30px");
    EXPECT_EQ(positioned.GetPositionText(3), L"");

    CElemeBaseAttrModel flow;
    flow.margins.left = Px(12);
    flow.margins.right = Px(4);
    EXPECT_EQ(flow.GetLeftText(), L"12px");
    EXPECT_EQ(flow.GetMarginRightText(), L"4px");
    CElemeBaseAttrModel sized;
    sized.SetRect(0, 0, 80, 30);
    EXPECT_EQ(sized.GetPositionText(100), L"80px");
    // The width was unset before; asking for its text has stored it as a px length.
    EXPECT_EQ(sized.width.unit, UnitCode::Px);
    EXPECT_EQ(sized.GetPositionText(101), L"30px");
}

// Expected answers for one kind of element that has neither text nor children yet, since both
// would change the answers.
struct KindCase {
    std::int32_t kind;
    bool holdsChildren;
    bool holdsText;
    bool formInput;
};

TEST(ElementModelTest, KindRules)
{
    // Containers such as Ul, Dl and Form hold children but no text of their own, whereas Button
    // holds both and is a form input as well. The unnamed kinds 3 and 40 behave like a plain box.
    const KindCase cases[] = {
        {ElemeKind::Image, false, false, false},
        {ElemeKind::Div, true, true, false},
        {3, true, true, false},
        {ElemeKind::Link, true, true, false},
        {ElemeKind::TextInput, false, false, true},
        {ElemeKind::Checkbox, false, false, true},
        {ElemeKind::TextArea, false, false, true},
        {ElemeKind::Button, true, true, true},
        {ElemeKind::Select, false, false, true},
        {ElemeKind::Template, false, false, false},
        {ElemeKind::Span, true, true, false},
        {ElemeKind::Ul, true, false, false},
        {ElemeKind::Li, true, true, false},
        {ElemeKind::Dl, true, false, false},
        {ElemeKind::Form, true, false, false},
        {40, true, true, false},
    };
    for (const KindCase& c : cases) {
        CElemeBaseAttrModel element;
        element.kind = c.kind;
        EXPECT_EQ(element.CanHoldChildren(false), c.holdsChildren) << c.kind;
        EXPECT_EQ(element.CanHoldText(), c.holdsText) << c.kind;
        EXPECT_EQ(element.IsFormInput(), c.formInput) << c.kind;
    }

    // Text and children exclude each other. With the flag set, an element that has text refuses
    // children; once it has a child, it refuses text and no longer counts as a childless box.
    CElemeBaseAttrModel div;
    div.text = L"words";
    EXPECT_FALSE(div.CanHoldChildren(true));
    EXPECT_TRUE(div.CanHoldChildren(false));
    auto* child = new CElemeBaseAttrModel;
    child->AttachAsChild(&div);
    EXPECT_FALSE(div.CanHoldText());
    EXPECT_FALSE(div.IsChildlessBox());
}

TEST(ElementModelTest, SizingPredicates)
{
    CElemeBaseAttrModel element;
    // The result is 0 for shrinking to the content, 1 for filling the available room and 2 for a
    // fixed width. An unset unit counts as fixed.
    const std::pair<std::int32_t, int> sizing[] = {
        {UnitCode::Max, 1}, {UnitCode::Auto, 1}, {UnitCode::Min, 0}, {UnitCode::Px, 2}, {UnitCode::Unset, 2}};
    for (auto [unit, expected] : sizing) {
        element.width = OfUnit(unit);
        EXPECT_EQ(element.GetWidthSizing(), expected) << unit;
    }
    for (std::int32_t unit : {UnitCode::None, UnitCode::Auto, UnitCode::Min}) {
        element.height = OfUnit(unit);
        EXPECT_TRUE(element.IsHeightAuto()) << unit;
    }
    element.height = OfUnit(UnitCode::Percent);
    EXPECT_FALSE(element.IsHeightAuto());

    // An auto width counts as anchored when the position block exists and both sides carry a
    // usable length. A missing block or a right side of none makes the answer false.
    element.width = OfUnit(UnitCode::Auto);
    EXPECT_FALSE(element.IsWidthAutoAnchored());
    element.position = std::make_unique<CBoxSides>();
    element.position->left = Px(0);
    element.position->right = OfUnit(UnitCode::None);
    EXPECT_FALSE(element.IsWidthAutoAnchored());
    element.position->right = Px(4);
    EXPECT_TRUE(element.IsWidthAutoAnchored());

    // A px width alone is not content sized, but displayBits 2 or a second sizing pair of 3 and 2
    // makes it so in spite of the fixed width.
    element.width = OfUnit(UnitCode::Px);
    EXPECT_FALSE(element.IsContentSized());
    element.displayBits = 2;
    EXPECT_TRUE(element.IsContentSized());
    element.displayBits = 1;
    element.secondSizingPair = std::make_unique<CIntPair>(CIntPair{3, 2});
    EXPECT_TRUE(element.IsContentSized());

    // IsFloatMode looks at the right overflow alone, while IsFloating accepts the left one as
    // well.
    element.rightOverflow = 1;
    EXPECT_TRUE(element.IsFloatMode());
    EXPECT_TRUE(element.IsFloating());
    element.rightOverflow = 0;
    element.leftOverflow = 1;
    EXPECT_FALSE(element.IsFloatMode());
    EXPECT_TRUE(element.IsFloating());

    // The max width is replaced by pixels just when the flag asks for it; with false the call
    // leaves it alone.
    element.width = OfUnit(UnitCode::Max);
    element.FixMaxWidth(false);
    EXPECT_EQ(element.width.unit, UnitCode::Max);
    element.FixMaxWidth(true);
    EXPECT_EQ(element.width.unit, UnitCode::Px);
}

TEST(ElementModelTest, SerialNames)
{
    CElemeBaseAttrModel element;
    // The counter holds the last number handed out, so it is raised first and then used: 4 becomes
    // 5 and the name is "div5".
    CSerialCounter counter{4, L"div"};
    element.AssignSerialName(counter);
    EXPECT_EQ(element.serialName, L"div5");
    EXPECT_EQ(counter.count, 5);

    CElemeBaseAttrModel plus;
    // With this class name the element gets no serial name and the counter does not move, so no
    // number is lost.
    plus.className = L"+own";
    plus.AssignSerialName(counter);
    EXPECT_TRUE(plus.serialName.empty());
    EXPECT_EQ(counter.count, 5);

    // Covers a growing number of digits, negative counts, the step from -1 to 0, and the largest
    // signed 32-bit value.
    for (auto [before, name] : {std::pair{99, L"e100"}, {-2, L"e-1"}, {-1, L"e0"}, {2147483646, L"e2147483647"}}) {
        CSerialCounter numbered{before, L"e"};
        element.AssignSerialName(numbered);
        EXPECT_EQ(element.serialName, name);
    }
}

TEST(ElementModelTest, TagNames)
{
    CElemeBaseAttrModel instance;
    instance.kind = ElemeKind::Template;
    // A template instance takes its tag from the kind it stands for, not from Template itself. A
    // custom tag, tested below on a div, outranks the name given by the kind and is used as
    // written.
    instance.instanceKind = ElemeKind::Link;
    EXPECT_EQ(instance.GetTagName(), L"A");

    CElemeBaseAttrModel div;
    EXPECT_EQ(div.GetTagName(), L"DIV");
    div.customTag = L"section";
    EXPECT_EQ(div.GetTagName(), L"section");
}

// A template instance lists the template's elements without owning them;
// a div owns its subtree. AddressSanitizer reports a double free or a leak
// if either rule is broken.
TEST(ElementModelTest, DeletingOwnsChildrenExceptForTemplateInstances)
{
    auto templateRoot = std::make_unique<CElemeBaseAttrModel>();
    auto* instance = new CElemeBaseAttrModel;
    instance->kind = ElemeKind::Template;
    instance->AddChild(templateRoot.get());
    delete instance;
    // Reading the root after the instance is gone shows that deleting the instance left it alone;
    // the unique_ptr still frees it.
    EXPECT_EQ(templateRoot->kind, ElemeKind::Div);

    auto* div = new CElemeBaseAttrModel;
    auto* child = new CElemeBaseAttrModel;
    // A grandchild is attached as well, so the deletion has to work through more than one level.
    child->AttachAsChild(div);
    (new CElemeBaseAttrModel)->AttachAsChild(child);
    EXPECT_EQ(child->GetParentId(), div->GetId());
    EXPECT_EQ(child->parentId, div->GetId());
    delete div;
}

TEST(ElementModelTest, OffsetsAndMoves)
{
    CElemeBaseAttrModel parent;
    parent.SetDrawObject(std::make_unique<CElementDraw>());
    // The offset is the difference between the two drawn corners: 120 - 100 = 20 and 80 - 50 = 30.
    // The right offset adds the child's width of 40 to give 60.
    parent.GetDrawObject()->SetBounds(100, 50, 300, 250);
    auto* child = new CElemeBaseAttrModel;
    child->AttachAsChild(&parent);
    child->SetDrawObject(std::make_unique<CElementDraw>());
    child->GetDrawObject()->SetBounds(120, 80, 160, 100);
    child->UpdateOffsetInParent();
    EXPECT_EQ(child->GetOffsetX(), 20.0f);
    EXPECT_EQ(child->GetOffsetY(), 30.0f);
    EXPECT_EQ(child->offsetInParent.y, 30.0f);
    EXPECT_EQ(child->GetOffsetRight(), 60.0f);

    // Moving an element takes its children along, so the child's page position changes from 120,
    // 80 to 125, 70 while its offset in the parent stays 20.
    parent.MoveBy(5, -10);
    EXPECT_EQ(parent.GetLeft(), 105);
    EXPECT_EQ(child->GetLeft(), 125);
    EXPECT_EQ(child->GetTop(), 70);
    EXPECT_EQ(child->GetOffsetX(), 20.0f);

    // A shift moves the element inside its parent, so here the offset changes with the position:
    // 125 + 3 = 128 and 20 + 3 = 23. A shift by 0 changes nothing.
    child->ShiftX(0);
    child->ShiftX(3);
    EXPECT_EQ(child->GetLeft(), 128);
    EXPECT_EQ(child->GetOffsetX(), 23.0f);

    child->width = OfUnit(UnitCode::Min);
    child->width.pixel = 40.0f;
    // With the flag set the element grows to the left: the left edge goes from 128 to 118 while
    // the right edge stays at 168. The stored pixel width follows, 40 + 10 = 50, although the unit
    // remains Min.
    child->Resize(10, 0, true);
    EXPECT_EQ(child->GetLeft(), 118);
    EXPECT_EQ(child->GetWidth(), 50);
    EXPECT_EQ(child->width.pixel, 50.0f);
}

TEST(ElementModelTest, LocalRectFromPage)
{
    CElemeBaseAttrModel element;
    element.SetRect(100, 100, 150, 130);
    // The local rectangle is relative to the element's corner and also covers the element's own 50
    // x 30 box. The given top would be 120 - 100 = 20, but the box starts at 0, and the given
    // right would be 40, but the box reaches 50. Left and bottom come from the argument, -10 and
    // 100.
    element.SetLocalRectFromPage(90, 120, 140, 200);
    const CIntRect local = element.GetLocalRectRaw();
    EXPECT_EQ(local.left, -10);
    EXPECT_EQ(local.top, 0);
    EXPECT_EQ(local.right, 50);
    EXPECT_EQ(local.bottom, 100);
    // The flag adds the element's position again, so -10 reads as 90 and 100 as 200.
    const CIntRect moved = element.GetLocalRect(true);
    EXPECT_EQ(moved.left, 90);
    EXPECT_EQ(moved.bottom, 200);
    // Resetting shrinks the rectangle back to the element's own box.
    element.ResetLocalRect();
    EXPECT_EQ(element.GetLocalRectRaw().right, 50);
    EXPECT_EQ(element.GetLocalRectRaw().left, 0);
}

// A positioned child in a parent with 2px borders. The parent's padding box runs from 102, 102 to
// 502, 302, so it is 400 wide, and the child lies 40 from its left and 60 from its top. The
// expected numbers in these tests follow from that.
class PositionBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.width = 1000;
        page.height = 800;
        parent.page = &page;
        parent.SetRect(100, 100, 504, 304);
        CStyleTable* style = parent.GetStyleTable(true);
        style->border.left.width = Px(2);
        style->border.right.width = Px(2);
        style->border.top.width = Px(2);
        style->border.bottom.width = Px(2);
        // The parent owns the child once it is attached and frees it when the fixture goes, so
        // there is no TearDown.
        child = new CElemeBaseAttrModel;
        child->page = &page;
        child->AttachAsChild(&parent);
        child->positioned = 1;
        child->SetRect(142, 162, 242, 212);
    }

    CPageData page;
    CElemeBaseAttrModel parent;
    CElemeBaseAttrModel* child = nullptr;
};

TEST_F(PositionBlockTest, CreatesAndFillsTheBlock)
{
    // The second argument permits creating a missing block; without it nothing happens. A new
    // block is anchored at left and top, 142 - 102 = 40 and 162 - 102 = 60, and its right side
    // stays unset.
    child->SyncPositionBlock(false, false);
    EXPECT_EQ(child->position, nullptr);
    child->SyncPositionBlock(false, true);
    ASSERT_NE(child->position, nullptr);
    EXPECT_EQ(child->position->left.unit, UnitCode::Px);
    EXPECT_EQ(child->position->left.intPart, 40);
    EXPECT_EQ(child->position->top.intPart, 60);
    EXPECT_TRUE(child->position->right.IsUnset());
}

TEST_F(PositionBlockTest, LeftNoneRecomputesRight)
{
    child->position = std::make_unique<CBoxSides>();
    // A left side of none keeps that unit, though its number is still updated to 40. The right
    // side becomes the anchor: the padding box ends at 502, the child at 242, and its margin takes
    // 10, which leaves 250.
    child->position->left = OfUnit(UnitCode::None);
    child->margins.right = Px(10);
    child->SyncPositionBlock(false, true);
    EXPECT_EQ(child->position->left.unit, UnitCode::None);
    EXPECT_EQ(child->position->left.intPart, 40);
    EXPECT_EQ(child->position->right.unit, UnitCode::Px);
    EXPECT_EQ(child->position->right.intPart, 502 - 242 - 10);
}

TEST_F(PositionBlockTest, PercentStaysPercentOfThePaddingBox)
{
    child->position = std::make_unique<CBoxSides>();
    // The percent unit survives and its value is worked out anew, 40 / 400 * 100 = 10. The base is
    // the padding box; with the outer width of 404 the value would be slightly lower.
    child->position->left = OfUnit(UnitCode::Percent);
    child->SyncPositionBlock(false, true);
    EXPECT_EQ(child->position->left.unit, UnitCode::Percent);
    EXPECT_FLOAT_EQ(child->position->left.value, 10.0f);
    EXPECT_EQ(child->position->left.pixel, 40.0f);
}

TEST_F(PositionBlockTest, FixWidthTurnsAnchoredAutoIntoPixels)
{
    child->width = OfUnit(UnitCode::Auto);
    child->position = std::make_unique<CBoxSides>();
    child->position->right = Px(0);
    // The first argument asks for the anchored auto width to be replaced by a length in pixels.
    child->SyncPositionBlock(true, true);
    EXPECT_EQ(child->width.unit, UnitCode::Px);
}

TEST(ElementModelTest, GeometrySnapshotTakesTheFloatState)
{
    CElemeBaseAttrModel element;
    element.width = Px(30);
    element.margins.left = Px(4);
    element.positioned = 1;
    element.position = std::make_unique<CBoxSides>();
    element.position->top = Px(9);
    // Unlike the plain lengths, this is owned through a unique_ptr. The snapshot takes it over, so
    // the element's own pointer is null afterwards.
    element.floatSaved = std::make_unique<CIntPair>(CIntPair{1, 0});
    element.SaveGeometrySnapshot();
    ASSERT_NE(element.geometrySnapshot, nullptr);
    EXPECT_EQ(element.geometrySnapshot->width.intPart, 30);
    EXPECT_EQ(element.geometrySnapshot->margins.left.intPart, 4);
    EXPECT_EQ(element.geometrySnapshot->position.top.intPart, 9);
    ASSERT_NE(element.geometrySnapshot->floatSaved, nullptr);
    EXPECT_EQ(element.geometrySnapshot->floatSaved->first, 1);
    EXPECT_EQ(element.floatSaved, nullptr);
}

TEST(ElementModelTest, FreeExtentOfContentSizedText)
{
    CPageData page;
    page.width = 800;
    CElemeBaseAttrModel outer;
    outer.page = &page;
    outer.SetRect(0, 0, 500, 100);
    auto* shrink = new CElemeBaseAttrModel;
    shrink->AttachAsChild(&outer);
    shrink->width = OfUnit(UnitCode::Min);
    shrink->SetRect(50, 0, 150, 20);
    shrink->SetPadding(std::make_unique<CBoxSides>());
    shrink->padding->right.pixel = 6.0f;
    auto* text = new CElemeBaseAttrModel;
    text->AttachAsChild(shrink);
    text->SetRect(60, 0, 100, 20);

    // The text's width is unset here, and the result of 40 equals its own width, 100 - 60.
    EXPECT_EQ(text->GetFreeExtentInContainer(), 40);
    text->width = OfUnit(UnitCode::Min);
    // A text that shrinks to its content may grow, and since its parent shrinks as well, the limit
    // is the outer element's right edge at 500. The parent's right padding of 6 and the text's
    // left edge at 60 are taken off, which leaves 434.
    EXPECT_EQ(text->GetFreeExtentInContainer(), 500 - 6 - 60);
    text->arrangement = Arrangement::FloatRight;
    // A right float measures from 0 instead of 500, so the result is -60; callers have to expect a
    // negative extent. With a fixed width the same float gives 0.
    EXPECT_EQ(text->GetFreeExtentInContainer(), 0 - 0 - 60);
    text->width = Px(40);
    EXPECT_EQ(text->GetFreeExtentInContainer(), 0);
}

TEST(ElementModelTest, ViewportAndEditBlock)
{
    CElemeBaseAttrModel element;
    // Without a draw object an element counts as visible and is not blocked for editing.
    EXPECT_TRUE(element.IsInViewport());
    EXPECT_FALSE(element.IsEditBlocked());
    element.SetDrawObject(std::make_unique<CElementDraw>());
    CViewSize view{300, 200};
    CElementDraw* draw = element.GetDrawObject();
    draw->viewSize = &view;
    draw->SetBounds(10, 10, 50, 50);
    EXPECT_TRUE(element.IsInViewport());
    // The two boxes outside end 10 pixels left of the view and start 10 pixels beyond its width of
    // 300.
    draw->SetBounds(-60, 10, -10, 50);
    EXPECT_FALSE(element.IsInViewport());
    draw->SetBounds(310, 10, 350, 50);
    EXPECT_FALSE(element.IsInViewport());
    draw->editing = 1;
    EXPECT_TRUE(element.IsEditBlocked());
}

}
