#include "model/CActionShadow.h"

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/StyleCopy.h"

void CActionShadow::Capture()
{
    const CStyleTable* style = element_->GetStyleTable(false);
    if (!style || !style->shadow)
        return;
    saved_ = std::make_unique<CShadowStyle>();
    CopyShadowStyle(saved_.get(), style->shadow.get());
}

void CActionShadow::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    owner_->GetSelection().Add(element_, false);
    CStyleTable* live = element_->GetStyleTable(true);
    live->shadow.swap(saved_);
    // The shadow picture is rendered again from the new shadow on the next
    // paint; the old one no longer matches.
    element_->shadowImageHolder = nullptr;
    if (element_->GetDrawObject())
        element_->GetDrawObject()->SetShadowImage(nullptr);
    RefreshView(rect);
}
