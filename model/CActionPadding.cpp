/*
 * Exchanges an element's padding block with the saved one, null meaning no block on either side.
 * The box is laid out for the incoming padding before the block itself is set.
 */
#include "model/CActionPadding.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageSide.h"

namespace {

// What an absent padding block counts as when the box is laid out again.
CBoxSides NoPadding()
{
    CBoxSides sides;
    for (CUnitValue* side : {&sides.left, &sides.top, &sides.right, &sides.bottom})
        side->unit = UnitCode::Px;
    return sides;
}

}

void CActionPadding::Capture()
{
    if (element_->padding)
        saved_ = std::make_unique<CBoxSides>(*element_->padding);
}

void CActionPadding::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    std::unique_ptr<CBoxSides> live = element_->padding ? std::make_unique<CBoxSides>(*element_->padding) : nullptr;
    const CBoxSides none = NoPadding();
    CElemeLayoutCalc(owner_).ApplyPadding(*element_, saved_ ? saved_.get() : &none);
    element_->SetPadding(std::move(saved_));
    saved_ = std::move(live);
    RefreshView(rect);
}
