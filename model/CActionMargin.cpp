/*
 * Exchanges an element's margins with the saved ones, provided the two differ and the layout
 * calculation accepts the change. The view is refreshed in either case.
 */
#include "model/CActionMargin.h"

#include <utility>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageSide.h"
#include "model/helpers/StyleCompare.h"

void CActionMargin::Capture()
{
    saved_ = element_->margins;
}

void CActionMargin::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    if (!IsSameBoxSides(&element_->margins, &saved_)) {
        // Copied before ApplyMargins receives the element, so the redo state is what stood before
        // the call.
        CBoxSides live = element_->margins;
        // An element that cannot take new margins keeps both states as they are.
        if (CElemeLayoutCalc(owner_).ApplyMargins(*element_, saved_) == MarginResult::Applied) {
            element_->margins = std::move(saved_);
            saved_ = std::move(live);
        }
    }
    RefreshView(rect);
}
