/*
 * Exchanges an element's font record with the held copy, then marks the page for measuring and
 * repainting.
 */
#include "model/CActionStyleFont.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/CTEventQueue.h"
#include "model/NotifyIds.h"
#include "model/helpers/RectHelpers.h"

void CActionStyleFont::Capture()
{
    // Without a font saved_ stays null, and the first Swap then takes the font away again.
    if (const CFontStyle* font = element_->GetFont())
        saved_ = std::make_unique<CFontStyle>(*font);
}

void CActionStyleFont::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    CSelectionSide& selection = owner_->GetSelection();
    selection.Add(element_, false);
    if (element_->GetDrawObject())
        element_->GetDrawObject()->InvalidateTextLayout();
    // SetFont hands back the font that was live, which the next Swap puts back.
    saved_ = element_->SetFont(std::move(saved_));
    owner_->RefreshElement(true, element_, true);

    owner_->GetQueue().SetRemeasurePending(true);
    owner_->fontChanged = 1;
    if (selection.HasSelection())
        owner_->SetModifiedRect(UnionRects(selection.GetBounds(), rect), true);
    else
        owner_->SetModified(true);
    owner_->NotifyPage(kNotifyFontChanged);
}
