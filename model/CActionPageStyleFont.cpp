#include "model/CActionPageStyleFont.h"

#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kNotifyPageView = 13;

}

void CActionPageStyleFont::Capture()
{
    if (page_->font)
        saved_ = std::make_unique<CFontStyle>(*page_->font);
}

void CActionPageStyleFont::Swap()
{
    owner_->GetSelection().Clear(false);
    page_->font.swap(saved_);
    owner_->GetQueue().SetRemeasurePending(true);
    owner_->fontChanged = 1;
    owner_->SetModified(true);
    TheApp().Notify(kNotifyPageView, owner_);
}
