// Every kind of edit through its own entry point: the page before (A) and
// after (B) the edit, then undo must give A byte for byte and redo B.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestLengths.h"
#include "UndoPageFixture.h"
#include "canvas/CPageDraw.h"
#include "model/CGuideRecord.h"
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CFunCallParser.h"
#include "model/CFunCallRecord.h"
#include "model/CActionAuxiliary.h"
#include "model/CActionChangeDataValue.h"
#include "model/CActionChangePositionRightBootom.h"
#include "model/CActionMargin.h"
#include "model/CActionPositionMargin.h"
#include "model/CActionStyleFont.h"
#include "model/CActionStyleTable.h"
#include "model/CActionViewSize.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CElementResizer.h"
#include "model/CElementTreeOps.h"
#include "model/helpers/PositionReplay.h"
#include "support/FixedMetricsDraw.h"
#include "support/KeptPlaces.h"

using tavrotest::EveryElementAtItsKeptPlace;
using tavrotest::Px;

namespace undo_actions_test {

// A page with a positioned box, a flow container with two flow children and
// a styled box.
struct Scene {
    // Declared first, so it is constructed before the pointers below, which the constructor fills
    // with elements made through it.
    UndoPage page;
    CElemeBaseAttrModel* box = nullptr;
    CElemeBaseAttrModel* container = nullptr;
    CElemeBaseAttrModel* first = nullptr;
    CElemeBaseAttrModel* second = nullptr;
    CElemeBaseAttrModel* styled = nullptr;

    Scene()
    {
        // The view is made current before the first element is added.
        page.MakeCurrentView();
        box = page.AddBox(nullptr, 40, 30, 200, 100, true);
        // The two flow children fill 200 to 250 and 250 to 300. The next free place in the flow is
        // therefore y = 300, which the cases that add a child to the container use.
        container = page.AddFlowBox(nullptr, 0, 200, 600, 300);
        first = page.AddFlowBox(container, 0, 200, 300, 50);
        second = page.AddFlowBox(container, 0, 250, 300, 50);
        styled = page.AddBox(nullptr, 700, 30, 100, 100, true);
        // The styled box starts with a colour, an image and a 1 px top border, so the cases that
        // change or replace its style have old values that undo must bring back.
        CStyleTable* style = styled->GetStyleTable(true);
        style->backgroundColor = CColorRGBA::FromRGBA(10, 20, 30, 255);
        style->backgroundImage = L"img/a.png";
        style->border.top.width = Px(1);
        style->border.top.style = BorderLine::Solid;
        style->border.top.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
        styled->className = L"box";
        styled->SetText(L"文字");
    }
};

struct EditCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters and digits,
    // as GoogleTest requires.
    const char* name;
    // An ASSERT inside an edit leaves only that function. The test body goes on and then fails on
    // its own checks as well.
    std::function<void(Scene&)> edit;
    // State the case needs before the page is saved as A.
    std::function<void(Scene&)> prepare = [](Scene&) {};
    // Undo steps the edit records.
    int steps = 1;
};

// Moves the elements as a user drag does and lets EndDrag record the step. The distance is split
// into two moves to show that several moves within one drag still give one undo step: dx = 150
// arrives as 75 and 75.
void SelectAndDrag(Scene& scene, const CElementList& elements, float dx, float dy)
{
    CPageSelection& selection = scene.page.Selection();
    selection.Clear(false);
    for (CElemeBaseAttrModel* element : elements)
        selection.Add(element, false);
    // The bounds are saved after the selection is complete and before the first move, so they
    // describe the state before the drag.
    selection.SaveBounds();
    selection.MoveBy(dx / 2, dy / 2);
    selection.MoveBy(dx / 2, dy / 2);
    CIntRect out;
    ASSERT_TRUE(selection.EndDrag(out, true));
}

// Shares nothing with the styled box's first style: a left border instead of a top one, a radius,
// another colour and no image. Undo therefore has to restore the whole table and not just single
// fields.
std::unique_ptr<CStyleTable> NewStyle()
{
    auto style = std::make_unique<CStyleTable>();
    style->backgroundColor = CColorRGBA::FromRGBA(200, 100, 0, 255);
    style->border.left.width = Px(4);
    style->radius = std::make_unique<CRadiusStyle>();
    style->radius->topLeft = Px(6);
    return style;
}

// Builds the record from the line's present values, so it has to be called before a line is moved
// or removed. The casts drop any fraction; the guides here lie on whole pixels.
CGuideRecord Guide(const CPageAuxiliaryLineDraw& line)
{
    return {static_cast<std::int32_t>(line.x), static_cast<std::int32_t>(line.y), line.GetOrientation(),
        line.GetName()};
}

// The order matters: guide-a ends up at the front of the list, which the GuideRemoved case relies
// on.
void AddTwoGuides(Scene& s)
{
    s.page.view.GetGuides().AddLine({0, 120, CPageAuxiliaryLineDraw::kHorizontal, L"guide-a"});
    s.page.view.GetGuides().AddLine({350, 0, CPageAuxiliaryLineDraw::kVertical, L"guide-b"});
}

// The positioning switch of the common property pane, back to flow or to
// positioned placement.
void SwitchPlacement(Scene& s, CElemeBaseAttrModel* element)
{
    // AddPosition runs only after the element has changed, so the earlier geometry has to be saved
    // here first.
    element->SaveGeometrySnapshot();
    // The list is looked up once, before the switch, and the same list serves for the removal and
    // the reinsertion.
    CElementList& siblings = s.page.view.GetHoldingList(element);
    const bool toPositioned = !element->IsPositioned();
    if (toPositioned) {
        // Only left and top carry over to the new position. Right and bottom are cleared before
        // the copy, otherwise the position would take them along.
        element->margins.right.Clear();
        element->margins.bottom.Clear();
        element->position = std::make_unique<CBoxSides>(element->margins);
        element->margins = CBoxSides();
    } else {
        // The sides are copied back before reset() frees the position they are read from.
        element->margins = *element->position;
        element->position.reset();
        // A positioned side may have no unit, but here it becomes a margin in the flow, so left
        // and top fall back to pixels.
        for (CUnitValue* side : {&element->margins.left, &element->margins.top}) {
            if (side->unit == UnitCode::None)
                side->unit = UnitCode::Px;
        }
    }
    // The element leaves its row and the list before the flag flips, and goes back in afterwards.
    // It is thus never listed twice, and the insertion sees its new kind of placement.
    s.page.view.GetDocument().GetRows().RemoveRowMember(*element);
    siblings.remove(element);
    element->positioned = toPositioned ? 1 : 0;
    element->InsertIntoList(&siblings);
    s.page.History().AddPosition(element);
    element->Relayout();
    // Taking an element out of the flow can shift the flow siblings left behind, so the front one
    // is laid out again. The list holds at least the element just inserted, so front() is valid.
    if (toPositioned && !siblings.front()->IsPositioned())
        siblings.front()->Relayout();
}

// The centre button of the common property pane.
void Centre(Scene& s, CElemeBaseAttrModel* element)
{
    // Centring needs a container: the parent is dereferenced just below, so an element at page
    // level must not be passed.
    element->SaveGeometrySnapshot();
    const CElemeBaseAttrModel& parent = *element->parent;
    const int leftGap = element->GetLeft() - parent.GetContentLeft();
    const int rightGap = parent.GetContentRight() - element->GetRight();
    // Half the difference evens out the gaps: 300 on the left and 0 on the right give (0 - 300) /
    // 2 = -150. Integer division turns a difference of one pixel into 0, and then no drag takes
    // place.
    const int dx = (rightGap - leftGap) / 2;
    if (dx != 0)
        SelectAndDrag(s, {element}, static_cast<float>(dx), 0.0f);
    // Read before the change below, so that the action receives the arrangement the element had
    // before it was centred.
    const int arrangement = element->arrangement;
    s.page.History().AddCenter(element, dx, arrangement);
    // Centring and floating right exclude each other, so the float and the right margin that goes
    // with it are dropped. FloatRight clears the centred flag in turn.
    if (element->arrangement == Arrangement::FloatRight) {
        element->arrangement = Arrangement::Flow;
        element->margins.right.Clear();
    }
    if (element->IsWidthMaxOrMin())
        element->width.unit = UnitCode::Px;
    element->centred = true;
    element->floatLeft = false;
}

// The float-right button of the common property pane, for one element.
void FloatRight(Scene& s, CElemeBaseAttrModel* element)
{
    element->SaveGeometrySnapshot();
    element->arrangement = Arrangement::FloatRight;
    element->centred = false;
    element->margins.left.Clear();
    // Recorded after the fields are set but before the relayout, so the values from before the
    // change have to come from the snapshot above.
    s.page.History().AddChangeDataValueKind11({element});
    CElementTreeOps(&s.page.view).RelayoutElement(*element);
}

// The reset-position command: the element leaves its parent for the page.
void ResetPosition(Scene& s, CElemeBaseAttrModel* element)
{
    s.page.History().AddResetposition(element);
    // Kept in a local because SetParent(nullptr) cuts the link, while the old parent still has to
    // be fitted at the end.
    CElemeBaseAttrModel* parent = element->parent;
    s.page.view.GetDocument().GetRows().RemoveRowMember(*element);
    s.page.view.GetHoldingList(element).remove(element);
    element->SetParent(nullptr);
    // Has to follow SetParent: the offset is now measured from the page instead of from the old
    // parent.
    element->UpdateOffsetInParent();
    element->InsertIntoList(&s.page.view.GetElements());
    element->Relayout();
    // An element that was already at page level has no parent to refit.
    if (parent)
        CElemeLayoutCalc(&s.page.view).FitToChildren(*parent);
}

// The first flow child takes its height from its text, measured with the
// fixed metrics; the second follows it down or up.
void MeasureFirstText(Scene& s)
{
    // Static, so the address given to SetDraw stays valid after this function returns, while the
    // scene is still in use.
    static tavrotest::FixedMetricsDraw metrics;
    CPageDraw::Of(*s.first)->SetDraw(&metrics);
    s.first->GetDrawObject()->autoText = 1;
    s.first->height.unit = UnitCode::Auto;
    s.first->SetText(L"文字");
    // Laid out during preparation, so A already holds the measured height and the edit under test
    // changes only what the new text causes.
    CElementResizer(s.first, &s.page.view).RelayoutAndRedraw(false, false);
}

// Most edits record first and change the page afterwards, because the action has to see the old
// values. An edit that records later either saves a snapshot beforehand or records something that
// must exist first, such as a new element. A prepare step must leave the history empty, since the
// test counts the steps.
const std::vector<EditCase> kEditCases = {
    {"BackgroundColour",
        [](Scene& s) {
            s.page.History().AddBackground(s.styled);
            s.styled->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
        }},
    {"BackgroundImage",
        [](Scene& s) {
            s.page.History().AddBackground(s.styled);
            CStyleTable* style = s.styled->GetStyleTable(true);
            style->backgroundImage = L"img/b.png";
            style->backgroundRepeat = BackgroundRepeat::RepeatX;
            style->backgroundSizeX = Px(30);
        }},
    {"PageBackground",
        [](Scene& s) {
            // A null element stands for the page itself. The prepare step gives the page a style
            // table, because the edit writes straight through that pointer.
            s.page.History().AddBackground(nullptr);
            s.page.page.style->backgroundImage = L"bg.png";
            s.page.page.style->backgroundColor = CColorRGBA::FromRGBA(9, 9, 9, 255);
        },
        [](Scene& s) { s.page.page.style = std::make_unique<CStyleTable>(); }},
    {"Border",
        [](Scene& s) {
            s.page.History().AddBorder(s.styled);
            CBorderStyle& border = s.styled->GetStyleTable(true)->border;
            // A real copy, since border is a reference into the live style. ApplyBoxDelta gets the
            // old widths from it; the top border, for one, grows from 1 to 3 px.
            const CBorderStyle old = border;
            border.top.width = Px(3);
            border.left.width = Px(2);
            border.left.style = BorderLine::Dashed;
            border.left.color = CColorRGBA::FromRGBA(255, 0, 0, 255);
            CElemeLayoutCalc(&s.page.view).ApplyBoxDelta(&old, *s.styled);
        }},
    {"BorderRadius",
        [](Scene& s) {
            s.page.History().AddBorderRadius(s.styled);
            auto radius = std::make_unique<CRadiusStyle>();
            radius->allCorners = 1;
            radius->topLeft = Px(8);
            s.styled->GetStyleTable(true)->radius = std::move(radius);
        }},
    {"Shadow",
        [](Scene& s) {
            s.page.History().AddShadow(s.styled);
            auto shadow = std::make_unique<CShadowStyle>();
            shadow->blur = Px(5);
            shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 128);
            s.styled->GetStyleTable(true)->shadow = std::move(shadow);
        }},
    {"Deform",
        [](Scene& s) {
            s.page.History().AddDeform(s.styled);
            auto transform = std::make_unique<CTransformStyle>();
            transform->rotate = 30.0f;
            transform->scale = std::make_unique<CFloatPair>(CFloatPair{1.5f, 1.5f});
            s.styled->GetStyleTable(true)->transform = std::move(transform);
            s.styled->UpdateTransformCache();
        }},
    {"StyleFont",
        [](Scene& s) {
            // With 1 the history keeps the action itself and returns nothing. The step still
            // counts as the one recorded, in contrast to AddMargin, which hands its action to the
            // caller.
            EXPECT_EQ(s.page.History().AddStyleFont(s.styled, 1), nullptr);
            auto font = std::make_unique<CFontStyle>();
            font->family = L"宋体";
            font->size = 18;
            s.styled->SetFont(std::move(font));
        }},
    {"StyleTable",
        [](Scene& s) {
            EXPECT_EQ(s.page.History().AddStyleTable(s.styled, 1), nullptr);
            // SetStyleTable returns the table it replaced. It has to live until the next line has
            // read its border, where the 1 px top border gives way to a 4 px left one.
            const std::unique_ptr<CStyleTable> old = s.styled->SetStyleTable(NewStyle());
            CElemeLayoutCalc(&s.page.view).ApplyBoxDelta(&old->border, *s.styled);
        }},
    {"PageStyleFont",
        [](Scene& s) {
            s.page.History().AddPageStyleFont(&s.page.page);
            s.page.page.font = std::make_unique<CFontStyle>();
            s.page.page.font->size = 14;
        }},
    {"Image",
        [](Scene& s) {
            s.page.History().AddImage(s.box);
            s.box->imageAttr = std::make_unique<CImageAttr>();
            s.box->imageAttr->path = L"images/logo.png";
            s.box->imageAttr->width = 64;
        }},
    {"DefaultBorderOfSelection",
        [](Scene& s) {
            const CElementList listed = {s.container};
            // Only the container is listed although its children change too, so the action has to
            // reach down to them. The second child is already 0 before the edit, so undo must
            // restore each element's own value and not one value for the group.
            s.page.History().AddDefaultBroder(listed, 1);
            s.container->defaultBorder = 0;
            s.first->defaultBorder = 0;
            s.second->defaultBorder = 0;
        },
        [](Scene& s) { s.second->defaultBorder = 0; }},
    {"DefaultBorderOfPage",
        [](Scene& s) {
            // The number is the opposite of what the edit writes: 0 here, where borders become 1,
            // and 1 in the case above, where they become 0. The styled box, marked masterCopy,
            // keeps its 0 throughout.
            s.page.History().AddDefaultBroder(s.page.view.GetDocument().GetViewElements(), 0);
            s.first->defaultBorder = 1;
            s.box->defaultBorder = 1;
        },
        [](Scene& s) {
            s.first->defaultBorder = 0;
            s.box->defaultBorder = 0;
            s.styled->defaultBorder = 0;
            s.styled->masterCopy = 1;
        }},
    {"MoveOnePositioned", [](Scene& s) { SelectAndDrag(s, {s.box}, 30, 20); }},
    {"MoveOneFlowChild", [](Scene& s) { SelectAndDrag(s, {s.first}, 150, 20); }},
    {"MoveSeveral", [](Scene& s) { SelectAndDrag(s, {s.box, s.styled}, -10, 16); }},
    {"Align",
        [](Scene& s) {
            s.box->SaveGeometrySnapshot();
            s.styled->SaveGeometrySnapshot();
            // One action holds both moves, box down by 20 and styled left by 100. The drags below
            // only carry them out, and EndDrag gets false so that it adds no steps of its own.
            s.page.History().AddTypese({{s.box, 0, 20}, {s.styled, -100, 0}});
            for (const auto& [element, dx, dy] : {std::tuple{s.box, 0, 20}, std::tuple{s.styled, -100, 0}}) {
                s.page.Selection().Clear(false);
                s.page.Selection().Add(element, false);
                s.page.Selection().MoveBy(static_cast<float>(dx), static_cast<float>(dy));
                CIntRect out;
                s.page.Selection().EndDrag(out, false);
            }
        }},
    {"FitToContainer",
        [](Scene& s) {
            s.box->SaveGeometrySnapshot();
            // The move (10, 0) comes first and the growth (30, 0) second: the box goes from x = 40
            // to 50 and from 200 to 230 wide. ReplayResizeAndMove, used further down, takes the
            // size first.
            s.page.History().AddTypesetToFatherWH(s.box, 10, 0, 30, 0, 0, 0);
            CPageSelection& selection = s.page.Selection();
            selection.Clear(false);
            selection.Add(s.box, false);
            selection.MoveBy(10, 0);
            CIntRect out;
            selection.EndDrag(out, false);
            selection.ResizeBy(CPageSelection::kHandleBottomRight, 30, 0, false);
            selection.EndDrag(out, false);
        }},
    {"ResizeBottomRight",
        [](Scene& s) {
            CPageSelection& selection = s.page.Selection();
            selection.Clear(false);
            selection.Add(s.box, false);
            selection.SaveBounds();
            // The 200 by 100 box becomes 220 by 110. No History call is needed here, since EndDrag
            // with true records the step.
            selection.ResizeBy(CPageSelection::kHandleBottomRight, 20, 10, false);
            CIntRect out;
            ASSERT_TRUE(selection.EndDrag(out, true));
        }},
    {"ResizeLeftKeepingRightEdge",
        [](Scene& s) {
            CPageSelection& selection = s.page.Selection();
            selection.Clear(false);
            selection.Add(s.styled, false);
            CDragOptions keepRightEdge;
            keepRightEdge.resizeActionOption = 0;
            selection.ResizeBy(CPageSelection::kHandleRight, 25, 0, false, keepRightEdge);
            CIntRect out;
            ASSERT_TRUE(selection.EndDrag(out, true));
        }},
    {"Margin",
        [](Scene& s) {
            // AddMargin does not push its action but hands it over. The edit changes the margins
            // and then passes it to PushRecorded; without that call the history would stay empty
            // and the count check would fail.
            std::unique_ptr<CActionMargin> action = s.page.History().AddMargin(s.first);
            ASSERT_NE(action, nullptr);
            s.first->margins.left = Px(12);
            s.first->margins.top = Px(4);
            s.page.History().PushRecorded(std::move(action));
        }},
    {"MarginOfPositioned",
        [](Scene& s) {
            s.box->SaveGeometrySnapshot();
            std::unique_ptr<CActionPositionMargin> action = s.page.History().AddPositionMargin(s.box, 0, 0, 10, 5);
            ASSERT_NE(action, nullptr);
            s.box->margins.left = Px(10);
            s.box->margins.top = Px(5);
            // The box has to move along with its new margin. The size change is (0, 0) and the
            // move (10, 5), the same four numbers that the action was given.
            ReplayResizeAndMove(s.page.Selection(), s.box, 0, 0, 10, 5);
            s.page.History().PushRecorded(std::move(action));
        }},
    {"PositionRight",
        [](Scene& s) {
            s.box->SaveGeometrySnapshot();
            std::unique_ptr<CActionChangePositionRightBootom> action =
                s.page.History().AddChangePositionRightBootom(s.box, 20, 0, 0, 0);
            ASSERT_NE(action, nullptr);
            s.box->position->right = Px(100);
            // Here the first pair is used: the box grows by 20 in width and does not move.
            ReplayResizeAndMove(s.page.Selection(), s.box, 20, 0, 0, 0);
            s.page.History().PushRecorded(std::move(action));
        }},
    {"PaddingAdded",
        [](Scene& s) {
            s.page.History().AddPadding(s.first);
            CBoxSides padding;
            padding.left = Px(10);
            CElemeLayoutCalc(&s.page.view).ApplyPadding(*s.first, &padding);
        }},
    {"DeleteOne",
        [](Scene& s) {
            s.page.Selection().Clear(false);
            s.page.Selection().Add(s.first, false);
            CIntRect rect;
            // DeleteSelection with true records the deletion itself, so the case makes no call on
            // the history.
            s.page.view.DeleteSelection(rect, true);
        }},
    {"DeleteSeveral",
        [](Scene& s) {
            s.page.Selection().Clear(false);
            s.page.Selection().Add(s.box, false);
            // The container takes its two children along. Undo has to bring back the whole subtree
            // together with the box in one step.
            s.page.Selection().Add(s.container, false);
            CIntRect rect;
            s.page.view.DeleteSelection(rect, true);
        }},
    {"CreateOne",
        [](Scene& s) {
            CElemeBaseAttrModel* created = s.page.AddBox(s.container, 0, 300, 100, 20, false);
            // Recorded after the element has been added, because the action is given the finished
            // element. Undo takes it out and redo has to put back the same bytes.
            s.page.History().AddCreate(created);
        }},
    {"CreateSeveral",
        [](Scene& s) {
            CElementList pasted = {s.page.AddBox(nullptr, 10, 600, 50, 50, true),
                s.page.AddBox(nullptr, 70, 600, 50, 50, true)};
            // Both new elements go into one action, so a single undo removes the pair.
            s.page.History().AddCreateMore(pasted);
        }},
    {"Hide",
        [](Scene& s) {
            // The page's own toggle: the last selected element only.
            s.page.view.GetSelection().Add(s.box, false);
            s.page.view.GetSelection().Add(s.styled, false);
            s.page.view.ToggleHideLock(true, true);
        }},
    {"ClassName",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.styled, CActionChangeDataValue::Kind::ClassName);
            s.styled->className = L"wide";
        }},
    {"Text",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.styled, CActionChangeDataValue::Kind::Text);
            s.styled->SetText(L"新的文字");
        }},
    {"TextOfAnAutoHeightFlowChild",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.first, CActionChangeDataValue::Kind::Text);
            // Sixty characters replace two, so the measured height can change and push the second
            // child. Only the text is named in the record, yet undo has to bring back that layout
            // as well.
            s.first->SetText(std::wstring(60, L'字'));
            CElementResizer(s.first, &s.page.view).RelayoutAndRedraw(true, true);
        },
        MeasureFirstText},
    {"HrefAdded",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.box, CActionChangeDataValue::Kind::Href);
            s.box->attributes[L"href"] = L"http://example.com/";
        }},
    {"Attributes",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.box, CActionChangeDataValue::Kind::Attributes);
            // One attribute goes and another comes, so undo has to restore the set of keys and not
            // just a value.
            s.box->attributes.erase(L"title");
            s.box->attributes[L"alt"] = L"b";
        },
        [](Scene& s) { s.box->attributes[L"title"] = L"a"; }},
    {"PositionAndSize",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.box, CActionChangeDataValue::Kind::PositionAndSize);
            // The fields are written directly without a relayout, so this case covers the stored
            // units and values alone.
            s.box->position->left.unit = UnitCode::None;
            s.box->position->right = Px(50);
            s.box->width.unit = UnitCode::Auto;
        }},
    // The calls record follows the template both ways.
    {"DataTemplate",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.box, CActionChangeDataValue::Kind::DataTemplate);
            s.box->dataTextTemplate = L"@fun(ft_show,price)";
            // The parser gets a copy, so the template keeps its text whatever the parser does to
            // its argument.
            std::wstring parsed = s.box->dataTextTemplate;
            s.box->calls = std::make_unique<CFunCallRecord>();
            CFunCallParser::ParseCallExpression(parsed, *s.box->calls);
        }},
    {"InputType",
        [](Scene& s) {
            s.page.History().AddChangeDataValue(s.box, CActionChangeDataValue::Kind::InputType);
            // This value lives on the draw object and not on the element, so the action has to
            // reach through to it.
            s.box->GetDrawObject()->inputType = 3;
        }},
    {"SplitLeaf",
        [](Scene& s) {
            // Recorded while the box is still a leaf. The two halves then cover its 100 px
            // exactly, 700 to 750 and 750 to 800, and undo has to remove both.
            s.page.History().AddSplit(s.styled);
            s.page.AddBox(s.styled, 700, 30, 50, 100, false);
            s.page.AddBox(s.styled, 750, 30, 50, 100, false);
        }},
    {"GuideCreated",
        [](Scene& s) {
            CPageAuxiliaryLines& guides = s.page.view.GetGuides();
            guides.AddLine({0, 400, CPageAuxiliaryLineDraw::kHorizontal, L"guide-new"});
            // AddLine has to come first: the record is read from the new line, which is now the
            // last in the list.
            s.page.History().AddAuxiliary(Guide(*guides.GetLines().back()), CActionAuxiliary::kCreated);
        },
        AddTwoGuides},
    // The first of two guides: undo puts it back in front of the other.
    {"GuideRemoved",
        [](Scene& s) {
            CPageAuxiliaryLines& guides = s.page.view.GetGuides();
            // The record is taken while the line still exists; after RemoveLine there is nothing
            // left to read it from.
            s.page.History().AddAuxiliary(Guide(*guides.GetLines().front()), CActionAuxiliary::kRemoved);
            guides.RemoveLine(L"guide-a");
        },
        AddTwoGuides},
    {"GuideMoved",
        [](Scene& s) {
            CPageAuxiliaryLineDraw* line = s.page.view.GetGuides().FindLine(L"guide-b");
            // Holds the old place, x = 350, because it is taken before the line is moved to 512.
            s.page.History().AddAuxiliary(Guide(*line), CActionAuxiliary::kMoved);
            line->x = 512.0f;
        },
        AddTwoGuides},
    // The page and its guides move right and down with the new size.
    {"PageSize",
        [](Scene& s) {
            // The recorded size, 1000 by 800, differs from the 1200 by 900 set next, while the
            // shift of 20 and 10 is the same in both calls.
            s.page.History().AddViewSize(
                std::make_unique<CActionViewSize::PageSize>(CActionViewSize::PageSize{1000, 800, 20, 10}));
            CElementResizer(nullptr, &s.page.view).SetPageSize(1200, 900, 20, 10);
        },
        AddTwoGuides},
    {"PositionedToFlow", [](Scene& s) { SwitchPlacement(s, s.styled); }},
    {"FlowToPositioned", [](Scene& s) { SwitchPlacement(s, s.second); }},
    // Equal gaps on both sides: only the centring itself is recorded.
    {"Centre",
        [](Scene& s) { Centre(s, s.container->children.back()); },
        [](Scene& s) { s.page.AddFlowBox(s.container, 150, 300, 300, 50); }},
    // Centring moves the element by half the gap difference first (an undo
    // step of its own).
    {"CentreFloatRight",
        [](Scene& s) { Centre(s, s.first); },
        [](Scene& s) {
            FloatRight(s, s.first);
            // FloatRight records a step of its own. It is dropped here so that the count covers
            // only the drag and the centring.
            s.page.History().Clear();
        },
        2},
    {"FloatRight", [](Scene& s) { FloatRight(s, s.second); }},
    {"ResetPosition",
        [](Scene& s) { ResetPosition(s, s.container->children.back()); },
        [](Scene& s) {
            s.page.AddBox(s.container, 400, 300, 100, 50, true);
            // The container is fitted to the extra child before A is saved, so the later change in
            // its size comes from the edit alone.
            CElemeLayoutCalc(&s.page.view).FitToChildren(*s.container);
        }},
    {"SplitKeepingChildren",
        [](Scene& s) {
            // Unlike the leaf above, the container already has two children. Undo has to remove
            // only the third and leave those two as they were.
            s.page.History().AddSplit(s.container);
            s.page.AddBox(s.container, 0, 300, 600, 100, false);
        }},
};

// Adds nothing to the base class; it only ties the tests below to EditCase as their parameter.
class UndoActionsTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(UndoActionsTest, UndoGivesTheBytesBeforeAndRedoTheBytesAfter)
{
    Scene scene;
    GetParam().prepare(scene);
    const std::string before = scene.page.Dump();
    GetParam().edit(scene);
    const std::string after = scene.page.Dump();
    // Without this check an edit that did nothing would pass, since undo and redo would trivially
    // give equal bytes.
    ASSERT_FALSE(SameBytes(before, after)) << "the edit changed nothing";
    const int steps = GetParam().steps;
    // Catches an edit that records nothing as well as one that records twice, for example when a
    // drag adds its own step next to an explicit one.
    ASSERT_EQ(scene.page.History().GetCount(), steps);

    const auto undo = [&] {
        for (int i = 0; i < steps; ++i)
            scene.page.History().Undo();
    };
    const auto redo = [&] {
        for (int i = 0; i < steps; ++i)
            scene.page.History().Redo();
    };
    undo();
    EXPECT_TRUE(SameBytes(scene.page.Dump(), before));
    redo();
    EXPECT_TRUE(SameBytes(scene.page.Dump(), after));
    // The second undo shows that redo left the action's stored state intact, so the step can be
    // replayed back and forth.
    undo();
    EXPECT_TRUE(SameBytes(scene.page.Dump(), before));
    // Going back to the bytes of A does not reset the modified flag.
    EXPECT_TRUE(scene.page.view.IsModified());
}

// The elements' kept places in their lists stay right through the edit, its
// undo and its redo, whatever the edit put in, took out or moved.
TEST_P(UndoActionsTest, EveryElementStaysAtItsKeptPlaceThroughTheEditUndoAndRedo)
{
    Scene scene;
    GetParam().prepare(scene);
    // A reference to the live list and not a copy, so each check below sees the page as it is at
    // that moment.
    const CElementList& top = scene.page.view.GetElements();
    // Checked before the edit as well, so that a later failure can be put down to the edit, the
    // undo or the redo.
    ASSERT_TRUE(EveryElementAtItsKeptPlace(top));
    GetParam().edit(scene);
    EXPECT_TRUE(EveryElementAtItsKeptPlace(top)) << "after the edit";
    for (int i = 0; i < GetParam().steps; ++i)
        scene.page.History().Undo();
    EXPECT_TRUE(EveryElementAtItsKeptPlace(top)) << "after the undo";
    for (int i = 0; i < GetParam().steps; ++i)
        scene.page.History().Redo();
    EXPECT_TRUE(EveryElementAtItsKeptPlace(top)) << "after the redo";
}

INSTANTIATE_TEST_SUITE_P(EveryAction, UndoActionsTest, ::testing::ValuesIn(kEditCases),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}

namespace undo_actions_test {

TEST(UndoSharedFontTest, UndoOfANewSharedFontRemovesTheKeyAndRedoPutsItBack)
{
    UndoPage page;
    std::map<int, CFontStyle> fonts;
    fonts[1].size = 14;
    // Recorded while key 2 is still missing, so undo has to erase the key. Key 1 was set before
    // the first record and is not part of the history until the second one.
    page.History().AddElemeFont(2, &fonts);
    fonts[2].family = L"黑体";
    fonts[2].size = 20;
    page.History().AddElemeFont(1, &fonts);
    fonts[1].size = 16;

    // Steps come back newest first: the size of font 1 returns from 16 to 14, and the next undo
    // removes font 2. The redos run in the opposite order.
    page.History().Undo();
    EXPECT_EQ(fonts.at(1).size, 14);
    page.History().Undo();
    EXPECT_FALSE(fonts.contains(2));
    page.History().Redo();
    // Read with at(), which throws on a missing key. The [] operator would insert an empty font
    // and hide the fact that redo had not put the key back.
    EXPECT_EQ(fonts.at(2).family, L"黑体");
    page.History().Redo();
    EXPECT_EQ(fonts.at(1).size, 16);
}

}
