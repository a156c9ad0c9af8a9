/*
 * Undoes and redoes a picture change by exchange: Swap trades the element's live image attributes
 * with the saved copy, so the same call works in both directions. A null copy stands for an
 * element without image attributes.
 */
#include "model/CActionImage.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageDocument.h"
#include "model/CPagePictures.h"
#include "model/CPageSide.h"

void CActionImage::Capture()
{
    if (element_->imageAttr)
        saved_ = std::make_unique<CImageAttr>(*element_->imageAttr);
}

void CActionImage::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    // The held picture belongs to the replaced attributes; the restored
    // ones get theirs loaded now.
    CPagePictures* cache = owner_->GetPictures();
    if (cache && element_->imageAttr)
        cache->Remove(element_->imageAttr->imageId);
    // Cleared before the exchange so that no holder of the old picture remains when there is no
    // cache or nothing to load.
    element_->imageHolder = nullptr;
    element_->imageAttr.swap(saved_);
    if (cache && element_->imageAttr)
        element_->imageHolder = cache->LoadElementImage(element_);
    if (element_->GetDrawObject())
        element_->GetDrawObject()->SetImage(element_->imageHolder);
    RefreshView(rect);
}
