/*
 * Exchanges an element's shadow with a saved copy, together with the style record around it, and
 * then renders the shadow picture anew. The picture is handed to the draw object before the view
 * is refreshed.
 */
#include "model/CActionShadow.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageDocument.h"
#include "model/CPagePictures.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/StyleCopy.h"

void CActionShadow::Capture()
{
    CaptureStyleRecord();
    const CStyleTable* style = element_->GetStyleTable(false);
    // saved_ stays null here, and Swap then restores the state without a shadow.
    if (!style || !style->shadow)
        return;
    saved_ = std::make_unique<CShadowStyle>();
    CopyShadowStyle(saved_.get(), style->shadow.get());
}

void CActionShadow::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    owner_->GetSelection().Add(element_, false);
    // Asked before GetStyleTable(true), after which the element has a style table in any case and
    // the earlier state could no longer be told.
    const bool hadRecord = element_->GetStyleTable(false) != nullptr;
    element_->GetStyleTable(true)->shadow.swap(saved_);
    SwapStyleRecord(hadRecord);
    // Looked up again after the record swap and checked for null, since the element may have no
    // style table now.
    const CStyleTable* live = element_->GetStyleTable(false);
    // The old picture no longer matches: it is dropped and the restored
    // shadow, if any, rendered now.
    CPagePictures* cache = owner_->GetPictures();
    element_->shadowImageHolder =
        cache ? cache->RenderShadowImage(element_, live && live->shadow != nullptr, true) : nullptr;
    if (element_->GetDrawObject())
        element_->GetDrawObject()->SetShadowImage(element_->shadowImageHolder);
    RefreshView(rect);
}
