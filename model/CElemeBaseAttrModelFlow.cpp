// Placing an element in its list's flow and posting the layout consequences
// of its moves and resizes.
#include "model/CElemeBaseAttrModel.h"

#include <algorithm>

#include "model/CElementTreeOps.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/CRowTable.h"
#include "model/CTEventQueue.h"

// A null list leaves the element untouched. A positioned element takes no part in the flow, so it
// simply goes to the end of the list; for the others InsertByFlow picks the index.
void CElemeBaseAttrModel::InsertIntoList(CElementList* list)
{
    if (!list)
        return;
    layoutByte = 0;
    if (IsPositioned()) {
        list->push_back(this);
        return;
    }
    CElementTreeOps ops;
    ops.InsertByFlow(list, this, 1);
}

void CElemeBaseAttrModel::AttachToParent(CElemeBaseAttrModel* newParent)
{
    // The parent is set first because the offset computed next is relative to it. With a null
    // parent the element ends up in no list.
    SetParent(newParent);
    UpdateOffsetInParent();
    if (newParent)
        InsertIntoList(&newParent->children);
}

namespace {

bool IsOrHoldsButton(const CElemeBaseAttrModel& element)
{
    if (element.kind == ElemeKind::Button)
        return true;
    return std::any_of(element.children.begin(), element.children.end(),
        [](const CElemeBaseAttrModel* child) { return IsOrHoldsButton(*child); });
}

bool IsInButton(const CElemeBaseAttrModel& element)
{
    // The walk starts at the element itself, so a button counts as being in a button.
    for (const CElemeBaseAttrModel* at = &element; at; at = at->parent)
        if (at->kind == ElemeKind::Button)
            return true;
    return false;
}

}

// A browser ends a button where another one starts, so a button anywhere
// inside a button would tear the published page apart.
bool CElemeBaseAttrModel::TakesIn(const CElemeBaseAttrModel& element) const
{
    // The walk up the parents runs first; outside a button it settles the answer and the element's
    // whole subtree need not be searched.
    return !IsInButton(*this) || !IsOrHoldsButton(element);
}

void CElemeBaseAttrModel::Relayout()
{
    if (IsPositioned()) {
        SyncPositionBlock(false, true);
        return;
    }
    CElementTreeOps ops;
    ops.RelayoutElement(*this);
}

void CElemeBaseAttrModel::MoveBy(int dx, int dy, std::unique_ptr<CTChangeInfo> info)
{
    // The geometry moves even without a page view or info; just the posting depends on both.
    MoveBy(dx, dy);
    CPageSide* view = GetPageView();
    if (view && info)
        view->GetQueue().PostPositionChange(this, std::move(info));
}

void CElemeBaseAttrModel::Resize(int dx, int dy, std::unique_ptr<CTChangeInfo> info, bool fromLeftTop)
{
    Resize(dx, dy, fromLeftTop);
    CPageSide* view = GetPageView();
    if (!view)
        return;
    // The row is updated whether or not info was passed, and before the size change is posted.
    if (view->cacheMark != 0)
        view->GetDocument().GetRows().UpdateRowMember(*this);
    if (info)
        view->GetQueue().PostSizeChange(this, dx, dy, std::move(info));
}
