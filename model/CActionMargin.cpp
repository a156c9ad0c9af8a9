#include "model/CActionMargin.h"

#include <utility>

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/StyleCompare.h"

void CActionMargin::Capture()
{
    saved_ = element_->margins;
}

void CActionMargin::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    if (!IsSameBoxSides(&element_->margins, &saved_))
        std::swap(element_->margins, saved_);
    RefreshView(rect);
}
