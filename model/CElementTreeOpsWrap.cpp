// Wrapping sibling elements in a new parent and dissolving a parent into the
// list it stands in.
#include <algorithm>
#include <climits>

#include "model/CActionHistory.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CElementTreeOps.h"
#include "model/CPageSide.h"
#include "model/CRowTable.h"
#include "model/CSelectionSide.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/RectHelpers.h"

namespace {

// Offsets are relative to the parent, so moving an element to another
// parent shifts its offset while its page position stays.
void ShiftOffset(CElemeBaseAttrModel& element, float dx, float dy)
{
    // While there is a draw object its offset counts and the element's own pair is overwritten
    // with it; without one only the element's pair moves.
    if (CElementDraw* draw = element.GetDrawObject()) {
        draw->offsetX += dx;
        draw->offsetY += dy;
        element.offsetInParent = {draw->offsetX, draw->offsetY};
        return;
    }
    element.offsetInParent.x += dx;
    element.offsetInParent.y += dy;
}

void SetOuterBounds(CPageSide& view, CElemeBaseAttrModel& element, const CIntRect& bounds)
{
    element.SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    view.GetDrawObject(element)->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

}

// A null parent stands for the top level of the page. The result is a reference, so removing or
// inserting through it changes the tree itself.
CElementList& CElementTreeOps::HoldingList(CElemeBaseAttrModel* parent)
{
    return parent ? parent->children : GetView()->GetElements();
}

void CElementTreeOps::SelectOnly(CElemeBaseAttrModel& element)
{
    CSelectionSide& selection = GetView()->GetSelection();
    selection.Clear(false);
    selection.Add(&element, false);
}

// The caller's rectangle is widened in place by the bounds of the current selection, so the final
// selection has to be set before this runs.
void CElementTreeOps::Repaint(CIntRect& rect)
{
    CPageSide* view = GetView();
    CSelectionSide& selection = view->GetSelection();
    rect = UnionRects(rect, selection.GetBounds());
    view->SetModifiedRect(rect, false);
    view->NotifySelection(selection.HasSelection() ? 2 : 1);
}

// Takes the nesting back one level: a child at offset 5 in an element at offset 20 gets offset 25
// in the element's own parent and stays put on the page. Both callers take the element out of the
// target first.
void CElementTreeOps::MoveChildrenUp(CElemeBaseAttrModel& element, CElementList& target, bool select)
{
    const CFloatPair offset = element.GetOffsetInParent();
    CSelectionSide& selection = GetView()->GetSelection();
    for (CElemeBaseAttrModel* child : element.children) {
        ShiftOffset(*child, offset.x, offset.y);
        child->SetParent(element.parent);
        child->InsertIntoList(&target);
        if (select)
            selection.Add(child, false);
    }
    // Emptied only after the loop, which is still iterating over this list.
    element.children.clear();
}

// The selection is passed by value, so taking elements out of the lists that hold them cannot
// disturb the loops over it. With computeBounds the parent is sized around the elements; without
// it no new box is set.
void CElementTreeOps::WrapInNewParent(CElementList selection, CIntRect& rect, CElemeBaseAttrModel* newParent,
    bool computeBounds)
{
    CPageSide* view = GetView();
    if (!view || !newParent || selection.empty())
        return;
    CElemeBaseAttrModel* first = selection.front();
    newParent->SetParent(first->parent);
    CElementList& target = HoldingList(first->parent);
    AppServices().Notify<kNotifyElementsRemoved>(nullptr);
    if (computeBounds) {
        // Left and top start at the largest int and right and bottom at 0, so that the elements
        // set them. One from 10 to 50 with a right margin of 5 and one from 30 to 52 with none
        // give left 10 and right 55.
        CIntRect bounds{INT_MAX, INT_MAX, 0, 0};
        for (CElemeBaseAttrModel* element : selection) {
            bounds.left = std::min(bounds.left, element->GetLeft());
            bounds.top = std::min(bounds.top, element->GetTop());
            const int right = element->GetRight() + static_cast<int>(element->GetMarginRight(false));
            const int bottom = element->GetBottom() + static_cast<int>(element->GetMarginBottom());
            bounds.right = std::max(bounds.right, right);
            bounds.bottom = std::max(bounds.bottom, bottom);
            view->GetHoldingList(element).remove(element);
        }
        SetOuterBounds(*view, *newParent, bounds);
        newParent->UpdateOffsetInParent();
        newParent->ResetLocalRect();
    } else {
        view->GetDrawObject(*newParent);
    }
    for (CElemeBaseAttrModel* element : selection) {
        if (!computeBounds)
            view->GetHoldingList(element).remove(element);
        element->AttachToParent(newParent);
    }
    // Only a parent made for this wrap is marked; one put back keeps its own
    // mark.
    if (computeBounds)
        newParent->byte1 = 1;
    newParent->InsertIntoList(&target);
    if (computeBounds)
        first->Relayout();
    newParent->Relayout();
    SelectOnly(*newParent);
    AppServices().Notify<kNotifyElementMoved>(nullptr);
    Repaint(rect);
}

void CElementTreeOps::RemoveParent(CElemeBaseAttrModel* element, CIntRect& rect, bool deleteIt)
{
    CPageSide* view = GetView();
    if (!view || !element)
        return;
    CElementList& target = HoldingList(element->parent);
    // Selected first so that the element's bounds enter the rectangle. Repaint later adds those of
    // the children, and together they cover the area before and after.
    SelectOnly(*element);
    rect = UnionRects(rect, view->GetSelection().GetBounds());
    AppServices().Notify<kNotifyElementsRemoved>(nullptr);
    target.remove(element);
    // MoveChildrenUp adds the children to the selection, so the removed element has to be out of
    // it by now.
    view->GetSelection().Clear(false);
    MoveChildrenUp(*element, target, true);
    if (!target.empty())
        target.front()->Relayout();
    // Deleted only now that its children have moved out. With deleteIt false the element is merely
    // detached from the list.
    if (deleteIt)
        DeleteElement(element);
    AppServices().Notify<kNotifyElementMoved>(nullptr);
    Repaint(rect);
}

void CElementTreeOps::RemoveParentRecorded(CElemeBaseAttrModel* element, bool record)
{
    CPageSide* view = GetView();
    if (!view || !element)
        return;
    // Recorded before anything changes, while the element still has its children and its place in
    // the list.
    if (record)
        view->GetHistory().AddUnwrapFather(element);
    // The row members are removed here because MoveChildrenUp empties the children list, and this
    // loop would then find none.
    if (CRowTable* rows = Rows()) {
        rows->RemoveRowMember(*element);
        for (const CElemeBaseAttrModel* child : element->children)
            rows->RemoveRowMember(*child);
    }
    AppServices().Notify<kNotifyElementsRemoved>(nullptr);
    CElementList& target = HoldingList(element->parent);
    target.remove(element);
    // The removed element must not stay selected: it is out of the tree.
    view->GetSelection().Clear(false);
    MoveChildrenUp(*element, target, true);
    // The children's margins still measure from the removed parent's box;
    // the list they joined is laid out so that they measure from theirs.
    if (!target.empty())
        target.front()->Relayout();
    AppServices().Notify<kNotifyElementMoved>(nullptr);
    view->SetModified(true);
}

void CElementTreeOps::WrapRecorded(CElementList selection, CElemeBaseAttrModel* newParent, bool record,
    bool putBack)
{
    CPageSide* view = GetView();
    if (!view || !newParent || selection.empty())
        return;
    if (record)
        view->GetHistory().AddMoreInsertRemoveFather(newParent, selection);
    CElemeBaseAttrModel* first = selection.front();
    if (!putBack)
        newParent->byte1 = 1;
    newParent->SetParent(first->parent);
    CElementList& target = HoldingList(first->parent);
    CRowTable* rows = Rows();
    CIntRect bounds{INT_MAX, INT_MAX, 0, 0};
    // The offset of the leftmost and of the topmost element: where the new
    // parent's box starts in the old parent.
    CFloatPair cornerOffset;
    // Measures and detaches in one pass. The next loop changes each element's parent, so the
    // elements leave their old lists before that.
    for (CElemeBaseAttrModel* element : selection) {
        const CIntRect rect = element->GetRect();
        const CFloatPair offset = element->GetOffsetInParent();
        // Strictly smaller, so the first of equal edges decides. Lefts 120 and 150 with offsets 20
        // and 50 give bounds.left 120 and cornerOffset.x 20; the shift then turns the offsets into
        // 0 and 30. The y part may come from another element.
        if (rect.left < bounds.left) {
            bounds.left = rect.left;
            cornerOffset.x = offset.x;
        }
        if (rect.top < bounds.top) {
            bounds.top = rect.top;
            cornerOffset.y = offset.y;
        }
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
        view->GetHoldingList(element).remove(element);
        if (rows)
            rows->RemoveRowMember(*element);
    }
    // A parent put back keeps its own offset, which need not match the corner of its elements:
    // with the parent at 10, an element at 25 gets 15.
    const CFloatPair shift = putBack ? newParent->GetOffsetInParent() : cornerOffset;
    for (CElemeBaseAttrModel* element : selection) {
        element->SetParent(newParent);
        ShiftOffset(*element, -shift.x, -shift.y);
        element->InsertIntoList(&newParent->children);
    }
    if (putBack) {
        view->GetDrawObject(*newParent);
    } else {
        SetOuterBounds(*view, *newParent, bounds);
        newParent->ResetLocalRect();
        newParent->UpdateOffsetInParent();
    }
    newParent->InsertIntoList(&target);
    first->Relayout();
    newParent->Relayout();
    AppServices().Notify<kNotifyElementCreated>(newParent);
    SelectOnly(*newParent);
    view->SetModified(true);
}
