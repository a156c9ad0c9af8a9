/*
 * Toggles the centred flag and puts back the arrangement, margins and width unit held for the
 * other state, keeping the replaced values for the next swap.
 */
#include "model/CActionCenter.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CPageSide.h"

void CActionCenter::Capture()
{
    const CElemeGeometrySnapshot* snapshot = element_->geometrySnapshot.get();
    margins_ = snapshot ? snapshot->margins : element_->margins;
    widthUnit_ = snapshot ? snapshot->width.unit : element_->width.unit;
}

void CActionCenter::Swap()
{
    const int liveArrangement = element_->arrangement;
    element_->SaveGeometrySnapshot();
    const CIntRect rect = GetSelectionRect(true);
    element_->centred = !element_->centred;
    element_->arrangement = arrangement_;
    arrangement_ = liveArrangement;
    element_->margins = margins_;
    element_->width.unit = widthUnit_;
    if (element_->centred && element_->arrangement == Arrangement::FloatRight) {
        element_->arrangement = Arrangement::Flow;
        element_->margins.right.Clear();
    }
    // Reads the snapshot saved at the top of the swap, so it holds the margins and width unit from
    // before they were overwritten.
    Capture();
    RefreshView(rect);
}
