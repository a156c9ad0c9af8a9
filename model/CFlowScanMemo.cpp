#include "model/CFlowScanMemo.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/LayoutHelpers.h"

void CFlowScanMemo::Remember(const CElementList& list, const CElemeBaseAttrModel* lastHead, float maxTop, float maxBottom)
{
    list_ = &list;
    size_ = list.size();
    lastHead_ = lastHead;
    maxTop_ = maxTop;
    maxBottom_ = maxBottom;
    takenAt_ = Epoch();
}

CElementList::iterator CFlowScanMemo::Resume(CElementList& list, float offsetY, float offsetBottom) const
{
    if (list_ != &list || takenAt_ != Epoch() || size_ != list.size())
        return list.end();
    // A row the element does not lie wholly below stops the scan there.
    if (!(offsetY >= maxBottom_ && offsetBottom > maxTop_))
        return list.end();
    // The last group runs from its head to the positioned elements at the
    // tail; walking back over it finds the head.
    auto it = list.end();
    while (it != list.begin() && (*std::prev(it))->IsPositioned())
        --it;
    while (it != list.begin()) {
        --it;
        const CElemeBaseAttrModel* element = *it;
        if (element == lastHead_)
            return it;
        if (element->IsPositioned() || !SameRowId(element->rowId, lastHead_->rowId))
            break;
    }
    return list.end();
}
