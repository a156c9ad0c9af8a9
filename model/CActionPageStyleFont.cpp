/*
 * Exchanges the page's font with a saved copy, then marks a remeasure as pending and refreshes the
 * fonts. The page notification goes out last, when the restored font is in place.
 */
#include "model/CActionPageStyleFont.h"

#include "model/CPageData.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/CTEventQueue.h"
#include "model/NotifyIds.h"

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
    owner_->RefreshFonts(true);
    owner_->NotifyPage(kNotifyFontChanged);
}
