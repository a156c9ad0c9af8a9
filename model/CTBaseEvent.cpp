/*
 * Gives layout events their shared groundwork: finding the list an element stands in, and widening
 * the batch's dirty rectangle, which the event only points to, to cover an element's box.
 */
#include "model/CTBaseEvent.h"

#include <algorithm>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"

CTBaseEvent::CTBaseEvent(CElemeBaseAttrModel* changed, std::unique_ptr<CTChangeInfo> change)
    : element(changed)
    , info(std::move(change))
{
}

CElementList* CTBaseEvent::GetSiblings() const
{
    if (element->parent)
        return &element->parent->children;
    return view ? &view->GetElements() : nullptr;
}

void CTBaseEvent::UnionElementRect(const CElemeBaseAttrModel& other)
{
    // The pointer stays null until the queue sets it.
    if (!dirty)
        return;
    const CIntRect rect = other.GetRect();
    dirty->left = std::min(dirty->left, rect.left);
    dirty->top = std::min(dirty->top, rect.top);
    dirty->right = std::max(dirty->right, rect.right);
    dirty->bottom = std::max(dirty->bottom, rect.bottom);
}
