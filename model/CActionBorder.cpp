#include "model/CActionBorder.h"

#include <utility>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageSide.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"

void CActionBorder::Capture()
{
    const CStyleTable* style = element_->GetStyleTable(false);
    if (style && !IsBorderUnset(&style->border))
        CopyBorderStyle(&saved_, &style->border);
}

void CActionBorder::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    CStyleTable* live = element_->GetStyleTable(true);
    std::swap(live->border, saved_);
    CElemeLayoutCalc(owner_).ApplyBoxDelta(&saved_, *element_);
    FreeBorderCache(live);
    RefreshView(rect);
}
