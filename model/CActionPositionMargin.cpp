/*
 * Replays the recorded resize and move with opposite signs through the selection, then exchanges
 * the element's margins with the saved ones.
 */
#include "model/CActionPositionMargin.h"

#include <utility>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/PositionReplay.h"

void CActionPositionMargin::SetDeltas(int resizeX, int resizeY, int moveX, int moveY)
{
    resizeX_ = resizeX;
    resizeY_ = resizeY;
    moveX_ = moveX;
    moveY_ = moveY;
}

void CActionPositionMargin::Capture()
{
    const CElemeGeometrySnapshot* snapshot = element_->geometrySnapshot.get();
    margins_ = snapshot ? snapshot->margins : element_->margins;
}

void CActionPositionMargin::Swap()
{
    CBoxSides live = element_->margins;
    // A resize by (5, 0) with a move by (-5, 0) is replayed as (-5, 0) and (5, 0); the next swap
    // restores the first signs.
    resizeX_ = -resizeX_;
    resizeY_ = -resizeY_;
    moveX_ = -moveX_;
    moveY_ = -moveY_;
    CSelectionSide& selection = owner_->GetSelection();
    ReplayResizeAndMove(selection, element_, resizeX_, resizeY_, moveX_, moveY_);
    owner_->SetModifiedRect(selection.GetBounds(), true);
    // Written after the replay, so the recorded margins stand whatever the replay did to them.
    element_->margins = margins_;
    margins_ = std::move(live);
}
