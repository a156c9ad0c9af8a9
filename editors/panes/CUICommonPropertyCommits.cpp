// The common pane's commits that change what an element is and how it is
// placed: id, class and name; the tag with its nesting questions; flow or
// positioned; float left, float right or centred.
#include "editors/panes/CUICommonProperty.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TextHelpers.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Stands for the kind of a missing parent, so that the nesting tests need no null check. ChangeTag
// also rejects a list option that carries it.
constexpr int kNoKind = -1;

const wchar_t kImageTagRefused[] = L"IMG对象不能更换HTML标签";
const wchar_t kInvalidKind[] = L"无效类型";
const wchar_t kLeftAfterRight[] =
    L"确定要设置“左对齐”？如果设置，该元素前面的元素如果是右对齐，则都会设置成“左对齐！”";
const wchar_t kRightOverCentre[] = L"当前元素已经设置为“居中对齐”，如果设置，则“居中对齐”会失效！确定要设置“右对齐”？！";
const wchar_t kRightBeforeLeft[] = L"确定要设置“右对齐”？如果设置，该元素后面的元素都会设置成“右对齐！”";
const wchar_t kCentreOverRight[] =
    L"当前元素已经设置为“float:right”，如果设置，则“float:right”会失效！\r确定要设置“居中对齐”？！";
const wchar_t kCentreOverMinMax[] =
    L"当前元素宽度为\"Min(Max)\"，如果要设置为\"居中\"，则元素的宽度会变为像素！\r确定要设置“居中对齐”？！";
const wchar_t kCentreWithoutParent[] = L"没有父元素，无法设置为居中。";
const wchar_t kCentreTooWide[] = L"当前元素的宽度大于父元素宽度，无法设置为居中。";

// Only OK counts as consent; any other answer is a refusal.
bool Confirm(const std::wstring& text)
{
    return CanvasServices().ShowAlert(text, os::kPromptOkCancel) == os::PromptAnswer::Ok;
}

bool IsOneOf(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool IsListItem(int kind)
{
    return IsOneOf(kind, {ElemeKind::Li, ElemeKind::Dd, ElemeKind::Dt});
}

bool IsInlineText(int kind)
{
    return kind >= ElemeKind::I && kind <= ElemeKind::Label;
}

bool IsInlineChild(int kind)
{
    return IsOneOf(kind, {ElemeKind::Span, ElemeKind::I, ElemeKind::Em, ElemeKind::Label, ElemeKind::B,
                          ElemeKind::S});
}

// Changes the unit of a stretching width and leaves its number alone; other widths are not
// touched. SetFloat needs it for elements it floats to the right.
void MakeWidthPixels(CElemeBaseAttrModel& element)
{
    if (element.GetWidthSizing() == WidthSizing::Stretch)
        element.width.unit = UnitCode::Px;
}

}

// Sent after changes of id, class, name and tag alike. It carries the result of GetId(), not the
// html id the user edits.
void CUICommonProperty::NotifyRenamed()
{
    std::wstring id = element_->GetId();
    CanvasServices().Notify<kNotifyElementRenamed>(id);
}

// ---- Identity ----

void CUICommonProperty::CommitHtmlId(CUIEdit& edit)
{
    const std::wstring text = edit.GetText();
    if (text == element_->htmlId)
        return;
    // The number differs for each field: 3 here, 0 for the class, 4 for the layer name and 2 for
    // the tag. The step is added before the field changes.
    GetHistoryMarked().AddChangeDataValue(element_, 3);
    element_->htmlId = text;
    NotifyRenamed();
}

void CUICommonProperty::CommitClass(CUIEdit& edit)
{
    std::wstring text = edit.GetText();
    if (text == element_->className)
        return;
    GetHistoryMarked().AddChangeDataValue(element_, 0);
    text = TrimText(text);
    // Cleared first, so that a class without a leading plus leaves no earlier value behind.
    element_->otherClassName.clear();
    element_->className = text;
    NotifyRenamed();
    // Typing "+big red" keeps the whole text as className and stores "big" in otherClassName, the
    // first part without its plus. A lone "+" is too short and stores nothing.
    if (text.size() > 1 && text.front() == L'+') {
        std::vector<std::wstring> parts;
        SplitString(parts, text, L" ", false);
        if (!parts.empty())
            element_->otherClassName = TrimChars(parts.front(), L"+");
    }
}

void CUICommonProperty::CommitLayerName(CUIEdit& edit)
{
    const std::wstring text = edit.GetText();
    if (text == element_->layerName)
        return;
    GetHistoryMarked().AddChangeDataValue(element_, 4);
    element_->layerName = text;
    NotifyRenamed();
}

// ---- Tag ----

bool CUICommonProperty::ConfirmParentTag(const std::wstring& newTag, bool flag)
{
    // True means go ahead. A doubtful parent leads to a question and not to a ban, so the user can
    // still accept the nesting. The caller passes flag as true when the parent is a list.
    const CElemeBaseAttrModel* parent = element_->parent;
    if (!parent)
        return true;
    // A link inside inline text is treated like inline text itself, so the question is asked for
    // its children as well.
    if (parent->kind == ElemeKind::Link && parent->parent && IsInlineText(parent->parent->kind))
        flag = true;
    if (!IsInlineText(parent->kind) && !flag)
        return true;
    return Confirm(L"不能设置为'" + newTag + L"'，因为它父节点是'" + ElementKindTag(parent->kind) + L"'！确定要设置？");
}

bool CUICommonProperty::ConfirmChildren(int newKind, const std::wstring& newTag)
{
    // Asks about the first child that does not fit and lets that answer stand for the others. An
    // element without children passes.
    const int parentKind = element_->parent ? element_->parent->kind : kNoKind;
    const auto allowed = [&](int child) {
        switch (newKind) {
        case ElemeKind::Ul: return child == ElemeKind::Li;
        case ElemeKind::Dl: return child == ElemeKind::Dd || child == ElemeKind::Dt;
        // A link takes block children only when its own parent is not inline text. Turning a DIV
        // that holds a UL into a link passes inside another DIV, but asks inside a SPAN.
        case ElemeKind::Link:
            return IsInlineChild(child)
                   || (!IsInlineText(parentKind)
                       && IsOneOf(child, {ElemeKind::Div, ElemeKind::Ul, ElemeKind::Dl, ElemeKind::Form}));
        // Inline text takes inline children, and SPAN a link as well. The remaining kinds take
        // anything except LI, DD and DT.
        default:
            if (IsInlineText(newKind))
                return IsInlineChild(child) || (newKind == ElemeKind::Span && child == ElemeKind::Link);
            return !IsListItem(child);
        }
    };
    for (const CElemeBaseAttrModel* child : element_->children) {
        if (!allowed(child->kind))
            return Confirm(L"不能设置为'" + newTag + L"'，因为它点子节点包含'" + ElementKindTag(child->kind)
                           + L"'！确定要设置？");
    }
    return true;
}

void CUICommonProperty::ChangeTag(CUIEdit& edit)
{
    const CUIDropOption* option = edit.GetSelectedOption();
    if (!option)
        return;
    // SetElement disables the list for images; this covers a choice that arrives all the same.
    if (element_->kind == ElemeKind::Image) {
        CanvasServices().ShowAlert(kImageTagRefused, os::kPromptOk);
        edit.SetValueText(L"IMG");
        return;
    }
    // Read before anything changes, to be put back in the edit if the user declines.
    const std::wstring oldTag = LowerCaseAZ(element_->GetTagName());
    const int newKind = option->value;
    if (newKind == kNoKind) {
        CanvasServices().ShowAlert(kInvalidKind, os::kPromptOk);
        return;
    }
    const std::wstring newTag = ElementKindTag(newKind);
    const int parentKind = element_->parent ? element_->parent->kind : kNoKind;
    const bool parentIsList = parentKind == ElemeKind::Ul || parentKind == ElemeKind::Dl;
    bool accepted = true;
    // First the new tag is held against the parent: LI wants UL, DD and DT want DL, and a link
    // asks under UL, DL or LABEL. Without a parent the kind is kNoKind, so LI, DD and DT ask there
    // too.
    switch (newKind) {
    case ElemeKind::Div:
    case ElemeKind::Form:
    case ElemeKind::Ul:
    case ElemeKind::Dl: accepted = ConfirmParentTag(newTag, parentIsList); break;
    case ElemeKind::Li:
        accepted = parentKind == ElemeKind::Ul || Confirm(L"不能设置为'LI'，因为它父节点不是'UL'！确定要设置？");
        break;
    case ElemeKind::Dd:
    case ElemeKind::Dt:
        accepted = parentKind == ElemeKind::Dl
                   || Confirm(L"不能设置为'" + newTag + L"'，因为它父节点不是'DL'！确定要设置？");
        break;
    case ElemeKind::Link:
        accepted = !IsOneOf(parentKind, {ElemeKind::Ul, ElemeKind::Dl, ElemeKind::Label})
                   || Confirm(L"不能设置为'A'，因为它父节点是'" + ElementKindTag(parentKind) + L"'！确定要设置？");
        break;
    default:
        if (IsInlineText(newKind))
            accepted = !parentIsList
                       || Confirm(L"不能设置为'" + newTag + L"'，因为它父节点是'" + ElementKindTag(parentKind)
                                  + L"'！确定要设置？");
        break;
    }
    // The children are checked only for these kinds, and only once the parent question is settled,
    // so a first refusal spares the user the second question.
    const bool checksChildren = newKind == ElemeKind::Div || newKind == ElemeKind::Form || newKind == ElemeKind::Ul
                                || newKind == ElemeKind::Dl || IsListItem(newKind) || IsInlineText(newKind)
                                || newKind == ElemeKind::Link;
    if (accepted && checksChildren)
        accepted = ConfirmChildren(newKind, newTag);
    if (!accepted) {
        edit.SetValueText(oldTag);
        return;
    }
    GetHistoryMarked().AddChangeDataValue(element_, 2);
    view_->MarkTitle();
    element_->kind = newKind;
    // The draw object keeps its own copy of the kind, which must follow the element's.
    if (CElementDraw* draw = element_->GetDrawObject())
        draw->kind = newKind;
    NotifyRenamed();
}

// ---- Positioning ----

void CUICommonProperty::SetPositioning()
{
    const ButtonItem* item = positioning_.GetSelectedItem();
    if (!item)
        return;
    const bool positioned = item->value != 0;
    // A click on the state the element already has must not move it within its list or add an undo
    // step.
    if (positioned == element_->IsPositioned())
        return;
    // Taken before the first field changes, since the undo step itself is added only after the
    // element has moved.
    element_->SaveGeometrySnapshot();
    // An element without a parent lives in the view's own list, and the page width then serves as
    // its right limit.
    CElementList& siblings = element_->parent ? element_->parent->children : view_->GetElements();
    const int containerRight = element_->parent ? element_->parent->GetContentRight() : view_->GetPageData().width;
    if (positioned) {
        if (!element_->position)
            element_->position = std::make_unique<CBoxSides>();
        // Only left and top carry over to the position: right and bottom are cleared before the
        // copy, and the margins start afresh after it.
        element_->margins.right.Clear();
        element_->margins.bottom.Clear();
        *element_->position = element_->margins;
        element_->margins = CBoxSides();
        // A stretching width needs a right offset to keep its extent. With the container ending at
        // 960 and the element at 900, right becomes 60px.
        if (element_->width.unit == UnitCode::Max) {
            element_->position->right.unit = UnitCode::Px;
            element_->position->right.value = element_->position->right.pixel =
                float(containerRight - element_->GetRight());
        }
    } else {
        if (element_->position)
            element_->margins = *element_->position;
        element_->position.reset();
        // The position may have left these sides without a unit; in the flow they get pixels.
        for (CUnitValue* side : {&element_->margins.left, &element_->margins.top})
            if (side->unit == UnitCode::None)
                side->unit = UnitCode::Px;
    }
    const auto found = siblings.Find(element_);
    if (found == siblings.end())
        return;
    // The element leaves its row and its old place first. Its flag is changed between the removal
    // and InsertIntoList, so the insertion meets it in its new state.
    view_->GetDocument().GetRows().RemoveRowMember(*element_);
    siblings.erase(found);
    element_->positioned = positioned ? 1 : 0;
    element_->InsertIntoList(&siblings);
    // Measured before the new layout, so that the area the element leaves is repainted.
    const CIntRect bounds = view_->GetSelection().GetBounds();
    view_->GetHistory().AddPosition(element_);
    element_->Relayout();
    // A positioned element takes no room in the flow, so the elements left there may move up; the
    // layout starts again from the first of them.
    if (positioned && !siblings.empty() && !siblings.front()->IsPositioned())
        siblings.front()->Relayout();
    float_.Enable(!positioned, true);
    view_->SetModifiedRect(bounds, true);
    // Shows the element anew, as its edits and the float group depend on whether it is positioned.
    SetElement(element_);
}

// ---- Float and centre ----

void CUICommonProperty::SetFloat()
{
    const ButtonItem* item = float_.GetSelectedItem();
    if (!item)
        return;
    if (item->value == kFloatCentre) {
        CentreElement();
        return;
    }
    CElementList& siblings = element_->parent ? element_->parent->children : view_->GetElements();
    // Collects every element this click changes, so that one undo step covers them all.
    CElementList changed;
    const CIntRect oldBounds = view_->GetSelection().GetBounds();
    const auto self = siblings.Find(element_);
    if (self == siblings.end())
        return;
    const auto sameRow = [&](const CElemeBaseAttrModel* other) { return other->rowId == element_->rowId; };
    if (item->value == kFloatLeft) {
        // Looking at the direct neighbour is enough for the question: the loop below stops at the
        // first element that is not a right float.
        const bool rightBefore = self != siblings.begin() && sameRow(*std::prev(self))
                                 && (*std::prev(self))->arrangement == Arrangement::FloatRight;
        if (rightBefore && !Confirm(kLeftAfterRight)) {
            ShowFloatState();
            return;
        }
        changed.push_back(element_);
        element_->SaveGeometrySnapshot();
        element_->arrangement = Arrangement::Flow;
        element_->centred = false;
        element_->margins.right.Clear();
        // Walks back from the element over the unbroken run of right floats in its row. With A in
        // the flow and B and C floated right before it, C and then B change, and A ends the walk.
        for (auto it = self; it != siblings.begin();) {
            --it;
            if (!sameRow(*it) || (*it)->arrangement != Arrangement::FloatRight)
                break;
            (*it)->SaveGeometrySnapshot();
            (*it)->arrangement = Arrangement::Flow;
            changed.push_back(*it);
            (*it)->margins.right.Clear();
        }
    } else {
        if (element_->centred && !Confirm(kRightOverCentre)) {
            ShowFloatState();
            return;
        }
        const auto next = std::next(self);
        // The mirror case: right floats must not be followed by flow elements in their row, so a
        // following one leads to the question.
        const bool leftAfter = next != siblings.end() && sameRow(*next) && (*next)->arrangement == Arrangement::Flow;
        if (leftAfter && !Confirm(kRightBeforeLeft)) {
            ShowFloatState();
            return;
        }
        changed.push_back(element_);
        element_->SaveGeometrySnapshot();
        element_->arrangement = Arrangement::FloatRight;
        element_->centred = false;
        MakeWidthPixels(*element_);
        element_->margins.left.Clear();
        // Runs forward until the row ends or an element is not in the flow. Each element gets its
        // snapshot before its fields change, and a stretching width becomes pixels.
        for (auto it = next; it != siblings.end() && sameRow(*it) && (*it)->arrangement == Arrangement::Flow; ++it) {
            (*it)->SaveGeometrySnapshot();
            (*it)->arrangement = Arrangement::FloatRight;
            MakeWidthPixels(**it);
            changed.push_back(*it);
            (*it)->margins.left.Clear();
        }
    }
    // Added after the changes, unlike the commits that go through GetHistoryMarked; the snapshots
    // above were taken while the old values still stood.
    view_->GetHistory().AddChangeDataValueKind11(changed);
    CElementTreeOps(view_).RelayoutElement(*element_);
    view_->MarkTitle();
    // Covers the place the selection left as well as the one it now has.
    view_->SetModifiedRect(UnionRects(oldBounds, view_->GetSelection().GetBounds()), false);
    RefreshLeftEdit();
}

void CUICommonProperty::CentreElement()
{
    view_->SendSetFocus();
    // Kept from the start, because the refusals and the undo step need it and the element's own
    // field changes further down.
    const int arrangement = element_->arrangement;
    const auto refuse = [&] { float_.SetSelected(arrangement == Arrangement::Flow ? 0 : 2, true, true); };
    if (arrangement == Arrangement::FloatRight && !Confirm(kCentreOverRight)) {
        refuse();
        return;
    }
    if (element_->IsWidthMaxOrMin() && !Confirm(kCentreOverMinMax)) {
        refuse();
        return;
    }
    element_->SaveGeometrySnapshot();
    const CElemeBaseAttrModel* parent = element_->parent;
    if (!parent) {
        CanvasServices().ShowAlert(kCentreWithoutParent, os::kPromptOk);
        refuse();
        return;
    }
    // A wider element would leave no gaps to even out.
    if (element_->GetRect().Width() > parent->GetRect().Width()) {
        CanvasServices().ShowAlert(kCentreTooWide, os::kPromptOk);
        refuse();
        return;
    }
    const int leftGap = element_->GetLeft() - parent->GetContentLeft();
    const int rightGap = parent->GetContentRight() - element_->GetRight();
    int dx = 0;
    if (leftGap != rightGap) {
        // Half the difference evens out the gaps: 100 on the left and 300 on the right give dx =
        // 100, and both become 200. An odd difference leaves one pixel more on one side. A
        // negative dx moves to the left.
        dx = (rightGap - leftGap) / 2;
        CPageSelection& selection = view_->GetSelection();
        // Moves the element by way of the selection, with the steps of a drag: save the bounds,
        // move, end. EndDrag fills in the rectangle to repaint.
        selection.SaveBounds();
        selection.MoveBy(float(dx), 0.0f);
        CIntRect moved;
        selection.EndDrag(moved, true);
        view_->SetModifiedRect(moved, false);
    }
    // Receives the distance moved and the old arrangement before the arrangement, the width unit
    // and the centred flag are changed below.
    view_->GetHistory().AddCenter(element_, dx, arrangement);
    if (arrangement == Arrangement::FloatRight) {
        element_->arrangement = Arrangement::Flow;
        element_->margins.right.Clear();
    }
    // Turns a "max" or "min" width into pixels, as the question above announced.
    if (element_->IsWidthMaxOrMin())
        element_->width.unit = UnitCode::Px;
    element_->centred = true;
    element_->SetFloatLeft(false);
    view_->MarkTitle();
    // An element that was floated right needs its edit labelled "左边" again.
    RefreshLeftEdit();
}
