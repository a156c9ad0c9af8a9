#include "model/CActionStyleFont.h"

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/RectHelpers.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kNotifyPageView = 13;

}

void CActionStyleFont::Capture()
{
    if (const CFontStyle* font = element_->GetFont())
        saved_ = std::make_unique<CFontStyle>(*font);
}

void CActionStyleFont::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    CPageSelection& selection = owner_->GetSelection();
    selection.Add(element_, false);
    if (element_->GetDrawObject())
        element_->GetDrawObject()->InvalidateTextLayout();
    saved_ = element_->SetFont(std::move(saved_));

    owner_->GetQueue().SetRemeasurePending(true);
    owner_->fontChanged = 1;
    if (selection.HasSelection())
        owner_->SetModifiedRect(UnionRects(selection.GetBounds(), rect), true);
    else
        owner_->SetModified(true);
    TheApp().Notify(kNotifyPageView, owner_);
}
