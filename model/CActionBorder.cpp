/*
 * Exchanges the element's border with the held one, then frees the cached border and lets the
 * layout follow the new widths.
 */
#include "model/CActionBorder.h"

#include <utility>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageSide.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"

void CActionBorder::Capture()
{
    CaptureStyleRecord();
    const CStyleTable* style = element_->GetStyleTable(false);
    if (style && !IsBorderUnset(&style->border))
        CopyBorderStyle(&saved_, &style->border);
}

void CActionBorder::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    // Read before GetStyleTable(true), which would make a record and hide that there was none.
    const bool hadRecord = element_->GetStyleTable(false) != nullptr;
    CStyleTable* live = element_->GetStyleTable(true);
    std::swap(live->border, saved_);
    FreeBorderCache(live);
    SwapStyleRecord(hadRecord);
    // After the exchange saved_ is the border just replaced, so the layout gets the old border
    // here and the new one through the element.
    CElemeLayoutCalc(owner_).ApplyBoxDelta(&saved_, *element_);
    RefreshView(rect);
}
