#include "model/CActionImage.h"

#include "canvas/CPageDraw.h"
#include "model/CElemeBaseAttrModel.h"

void CActionImage::Capture()
{
    if (element_->imageAttr)
        saved_ = std::make_unique<CImageAttr>(*element_->imageAttr);
}

void CActionImage::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    // The picture is loaded again for the restored attributes on the next
    // paint; the held one belongs to the replaced path.
    element_->imageHolder = nullptr;
    if (element_->GetDrawObject())
        element_->GetDrawObject()->SetImage(nullptr);
    element_->imageAttr.swap(saved_);
    RefreshView(rect);
}
