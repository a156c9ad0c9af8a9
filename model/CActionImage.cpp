#include "model/CActionImage.h"

#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"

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
    CImageCache* cache = owner_->GetDocument().GetImageCache();
    if (cache && element_->imageAttr)
        cache->Remove(element_->imageAttr->imageId);
    element_->imageHolder = nullptr;
    element_->imageAttr.swap(saved_);
    if (cache && element_->imageAttr)
        element_->imageHolder = cache->LoadElementImage(element_);
    if (element_->GetDrawObject())
        element_->GetDrawObject()->SetImage(element_->imageHolder);
    RefreshView(rect);
}
