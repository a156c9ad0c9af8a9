/*
 * Exchanges an element's whole style record with a held deep copy, null meaning no record.
 */
#include "model/CActionStyleTable.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageSide.h"
#include "model/helpers/StyleCopy.h"

void CActionStyleTable::Capture()
{
    const CStyleTable* style = element_->GetStyleTable(false);
    if (!style)
        return;
    saved_ = std::make_unique<CStyleTable>();
    CopyStyleTable(saved_.get(), style);
}

void CActionStyleTable::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    saved_ = element_->SetStyleTable(std::move(saved_));
    // After the exchange saved_ is the style just replaced, so this passes the old border, or null
    // without one.
    CElemeLayoutCalc(owner_).ApplyBoxDelta(saved_ ? &saved_->border : nullptr, *element_);
    RefreshView(rect);
}
