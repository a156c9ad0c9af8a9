/*
 * Undoes and redoes a resize and move of one element and keeps its right and bottom values exact.
 * Capture stores the old pair; Swap replays the opposite deltas, then exchanges the stored pair
 * with the live one, so the same call serves both directions.
 */
#include "model/CActionChangePositionRightBootom.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/PositionReplay.h"

void CActionChangePositionRightBootom::SetDeltas(int resizeX, int resizeY, int moveX, int moveY)
{
    resizeX_ = resizeX;
    resizeY_ = resizeY;
    moveX_ = moveX;
    moveY_ = moveY;
}

// A geometry snapshot wins over the live sides. With neither, the stored pair keeps its defaults.
void CActionChangePositionRightBootom::Capture()
{
    const CElemeGeometrySnapshot* snapshot = element_->geometrySnapshot.get();
    const CBoxSides* sides = snapshot ? &snapshot->position : element_->position.get();
    if (!sides)
        return;
    right_ = sides->right;
    bottom_ = sides->bottom;
}

void CActionChangePositionRightBootom::Swap()
{
    if (!element_->position)
        element_->position = std::make_unique<CBoxSides>();
    const CUnitValue liveRight = element_->position->right;
    const CUnitValue liveBottom = element_->position->bottom;
    // A move of 10 replays as -10 on the first swap and as 10 on the second.
    resizeX_ = -resizeX_;
    resizeY_ = -resizeY_;
    moveX_ = -moveX_;
    moveY_ = -moveY_;
    const CIntRect rect =
        ReplayResizeAndMove(owner_->GetSelection(), element_, resizeX_, resizeY_, moveX_, moveY_);
    owner_->SetModifiedRect(rect, true);
    // Written after the replay, so the stored values override whatever it left here.
    element_->position->right = right_;
    element_->position->bottom = bottom_;
    right_ = liveRight;
    bottom_ = liveBottom;
    owner_->NotifySelection(kSelectionChanged);
}
