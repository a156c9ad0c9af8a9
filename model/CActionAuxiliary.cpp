/*
 * Each swap applies the opposite of the recorded change to the page's guides, so one object serves
 * both undo and redo. Create and remove flip the state between them, while a move keeps its state
 * and trades coordinates. SetRecord has to run first, because the guide it copies is read by the
 * other steps.
 */
#include "model/CActionAuxiliary.h"

#include "model/CPageGuides.h"
#include "model/CPageSide.h"
#include "model/helpers/RectHelpers.h"

void CActionAuxiliary::SetRecord(const CGuideRecord& guide, int state)
{
    guide_ = std::make_unique<CGuideRecord>(guide);
    state_ = state;
}

void CActionAuxiliary::Capture()
{
    if (state_ == kRemoved)
        place_ = owner_->GetGuides().IndexOf(guide_->name);
}

void CActionAuxiliary::Swap()
{
    CPageGuides& guides = owner_->GetGuides();
    CIntRect band;
    switch (state_) {
    case kCreated:
        // The index is read while the line is still in the list; the kRemoved case hands it back
        // to AddLine.
        place_ = guides.IndexOf(guide_->name);
        band = guides.RemoveLine(guide_->name);
        state_ = kRemoved;
        break;
    case kRemoved:
        band = guides.AddLine(*guide_, place_);
        state_ = kCreated;
        break;
    case kMoved: {
        std::int32_t oldX = 0;
        std::int32_t oldY = 0;
        band = guides.MoveLine(*guide_, oldX, oldY);
        // The record takes the position the line just left, so the next swap moves it back.
        guide_->x = oldX;
        guide_->y = oldY;
        break;
    }
    default:
        return;
    }
    if (!IsRectZero(&band))
        owner_->InvalidateWindowRect(band);
}
