/*
 * Tree edits on one page that keep three things in step: the list an element stands in, its layout
 * row, and the repaint area. Removal leaves parent links alone, so GetHoldingList still finds the
 * right list when InsertElement puts an element back. DeleteSelection reads bounds, history and
 * follower while the tree is intact, then unlinks the elements and lays out what follows the gap.
 */
#include "model/CPageSide.h"

#include <algorithm>
#include <iterator>

#include "model/CActionCreateAndDelete.h"
#include "model/CActionHistory.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageDocument.h"
#include "model/CSelectionSide.h"
#include "model/CTEventQueue.h"
#include "model/helpers/HideDelta.h"
#include "model/helpers/RectHelpers.h"

CElementList& CPageSide::GetElements()
{
    return GetDocument().GetViewElements();
}

CPageData& CPageSide::GetPageData()
{
    return *GetDocument().GetPageData();
}

CElementList& CPageSide::GetHoldingList(const CElemeBaseAttrModel* element)
{
    return element->parent ? element->parent->children : GetDocument().GetViewElements();
}

int CPageSide::GetFlowIndex(const CElemeBaseAttrModel* element)
{
    const CElementList& list = GetHoldingList(element);
    const auto found = std::find(list.begin(), list.end(), element);
    return found == list.end() ? -1 : static_cast<int>(std::distance(list.begin(), found));
}

void CPageSide::InsertElement(CElemeBaseAttrModel* element, int flowIndex)
{
    CElementList& list = GetHoldingList(element);
    // The place counts the list without the element: B put back at 1 into A, C gives A, B, C,
    // while 2 equals the size and appends.
    if (flowIndex < 0 || flowIndex >= static_cast<int>(list.size()))
        list.push_back(element);
    else
        list.insert(std::next(list.begin(), flowIndex), element);
    RejoinRow(*element);
}

void CPageSide::RejoinRow(CElemeBaseAttrModel& element)
{
    // Positioned elements and those without a row id take no part in row layout, so there is no
    // row to rejoin.
    if (element.IsPositioned() || element.rowId.empty())
        return;
    CRowTable& rows = GetDocument().GetRows();
    // RemoveRowMember erases a row along with its last member, so the row may be gone by now and
    // must be registered anew.
    if (rows.FindRow(element.rowId))
        rows.UpdateRowMember(element);
    else
        CElementTreeOps(this).RegisterRowId(element);
}

void CPageSide::ApplyHideLock(CElemeBaseAttrModel& element, bool hide, CIntRect& rect)
{
    std::int32_t& flag = hide ? element.visible : element.locked;
    flag = flag == 0 ? 1 : 0;
    AppServices().Notify<kNotifyElementStateChanged>(&element);
    if (!hide)
        return;
    // The neighbours move by the room the element takes in its row.
    CTEventQueue& queue = GetQueue();
    // The flag is already flipped when the delta is computed.
    queue.PostNoneChange(&element, ComputeHideDelta(element, this), true);
    rect = UnionDirtyRect(rect, queue.GetDirtyRect());
}

void CPageSide::DeleteSelection(CIntRect& rect, bool record)
{
    CSelectionSide& selection = GetSelection();
    // A copy, because the selection is cleared below while these elements are still needed.
    const CElementList selected = selection.GetList();
    if (selected.empty())
        return;
    rect = UnionRects(rect, selection.GetBounds());
    // Recorded while the elements still stand in their lists; once they are out, GetFlowIndex
    // gives -1 for them.
    if (record) {
        if (selected.size() == 1)
            GetHistory().AddDelete(selected.front());
        else
            GetHistory().AddDeleteMore(selected);
        NoteRemovals(selected);
    }
    selection.Clear(false);
    CElementList& list = GetHoldingList(selected.front());
    // Looked up before the loop below, as the search starts from the first selected element's own
    // place in the list.
    CElemeBaseAttrModel* follower = FindFollower(list, selected);
    for (CElemeBaseAttrModel* element : selected) {
        GetDocument().GetRows().RemoveRowMember(*element);
        GetHoldingList(element).remove(element);
    }
    std::vector<CElemeBaseAttrModel*> removed(selected.begin(), selected.end());
    AppServices().Notify<kNotifyElementsRemoved>(&removed);
    // The element after the gap moves up into it; its row follows.
    if (follower) {
        CElemeLayoutCalc(this).QueueRelayout(follower, true, 1);
        CTEventQueue& queue = GetQueue();
        if (queue.Run())
            rect = UnionDirtyRect(rect, queue.GetDirtyRect());
    }
}

void CPageSide::NoteRemovals(const CElementList& removed)
{
    for (const CElemeBaseAttrModel* element : removed) {
        bool insideRemoved = false;
        // Walks all ancestors, not just the parent: with a box and its grandchild both removed,
        // only the box is noted.
        for (const CElemeBaseAttrModel* up = element->parent; up && !insideRemoved; up = up->parent)
            insideRemoved = std::find(removed.begin(), removed.end(), up) != removed.end();
        if (!insideRemoved)
            CActionCreateAndDelete::NotePendingChanges(GetDocument(), *element, false);
    }
}

CElemeBaseAttrModel* CPageSide::FindFollower(const CElementList& list, const CElementList& removed)
{
    auto place = list.Find(removed.front());
    if (place == list.end())
        return nullptr;
    // With A, B, C, D in the list and B, C removed, C is skipped and D returned; null when nothing
    // that stays comes after.
    for (++place; place != list.end(); ++place) {
        if (std::find(removed.begin(), removed.end(), *place) == removed.end())
            return *place;
    }
    return nullptr;
}
