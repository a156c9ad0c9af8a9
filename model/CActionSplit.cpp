/*
 * Exchanges an element's whole child list with the held one and reports the change to the hub
 * around the exchange.
 */
#include "model/CActionSplit.h"

#include <algorithm>

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"

CActionSplit::~CActionSplit()
{
    // Nothing is freed before the first Swap, because Capture leaves onlyHeld_ empty.
    for (CElemeBaseAttrModel* element : onlyHeld_)
        DeleteElement(element);
}

void CActionSplit::Capture()
{
    children_ = element_->children;
}

void CActionSplit::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    AppServices().Notify<kNotifyTreeChanged>();
    // Copied before the exchange, so the removal is announced while the old children are still in
    // place.
    std::vector<CElemeBaseAttrModel*> leaving(element_->children.begin(), element_->children.end());
    AppServices().Notify<kNotifyElementsRemoved>(&leaving);
    std::swap(element_->children, children_);
    // Ownership is worked out anew after each exchange: with {A, B} held and {B, C} live, only A
    // is the action's to free.
    onlyHeld_.clear();
    for (CElemeBaseAttrModel* held : children_) {
        const CElementList& live = element_->children;
        if (std::find(live.begin(), live.end(), held) == live.end())
            onlyHeld_.push_back(held);
    }
    std::vector<CElemeBaseAttrModel*> arriving(element_->children.begin(), element_->children.end());
    AppServices().Notify<kNotifyElementMoved>(&arriving);
    AppServices().Notify<kNotifyElementsInserted>(&arriving);
    RefreshView(rect);
}
