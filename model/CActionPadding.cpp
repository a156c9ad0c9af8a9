#include "model/CActionPadding.h"

#include "model/CElemeBaseAttrModel.h"

void CActionPadding::Capture()
{
    if (element_->padding)
        saved_ = std::make_unique<CBoxSides>(*element_->padding);
}

void CActionPadding::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    std::unique_ptr<CBoxSides> live = std::move(element_->padding);
    element_->SetPadding(std::move(saved_));
    saved_ = std::move(live);
    RefreshView(rect);
}
