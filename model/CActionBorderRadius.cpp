/*
 * Exchanges the element's corner radius record with the held one, then refreshes what is drawn
 * from it. A null pointer on either side means no radius, so the exchange also adds or takes away
 * the record.
 */
#include "model/CActionBorderRadius.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/StyleCopy.h"

void CActionBorderRadius::Capture()
{
    CaptureStyleRecord();
    const CStyleTable* style = element_->GetStyleTable(false);
    if (!style || !style->radius)
        return;
    saved_ = std::make_unique<CRadiusStyle>();
    CopyRadiusStyle(saved_.get(), style->radius.get());
}

void CActionBorderRadius::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    // The element has to be in the selection before RefreshFocusImages is called on that selection
    // below.
    owner_->GetSelection().Add(element_, false);
    const bool hadRecord = element_->GetStyleTable(false) != nullptr;
    CStyleTable* live = element_->GetStyleTable(true);
    live->radius.swap(saved_);
    FreeBorderCache(live);
    SwapStyleRecord(hadRecord);
    // An image is clipped to the corners it is drawn with.
    owner_->GetSelection().RefreshFocusImages();
    RefreshView(rect);
}
