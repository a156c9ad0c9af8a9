/*
 * Replays a fit backwards or forwards as a move followed by a resize, then overwrites the result
 * with the recorded geometry. Each Swap ends by recording the state it started from, so the next
 * one reverses it.
 */
#include "model/CActionTypesetToFatherWH.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/StyleCopy.h"

void CActionTypesetToFatherWH::SetChange(int dx, int dy, int dw, int dh, int restoreRight, int restoreBottom)
{
    dx_ = dx;
    dy_ = dy;
    dw_ = dw;
    dh_ = dh;
    restoreRight_ = restoreRight;
    restoreBottom_ = restoreBottom;
}

void CActionTypesetToFatherWH::Capture()
{
    CElemeGeometrySnapshot* snapshot = element_->geometrySnapshot.get();
    if (!snapshot) {
        recorded_ = element_->CurrentGeometry();
        return;
    }
    recorded_ = std::move(*snapshot);
    // Its contents were moved out, so it is dropped and a later Capture reads the live values.
    element_->geometrySnapshot.reset();
}

void CActionTypesetToFatherWH::Swap()
{
    // Keeps the geometry as it is before the replay; the Capture at the end picks it up.
    element_->SaveGeometrySnapshot();
    dx_ = -dx_;
    dy_ = -dy_;
    dw_ = -dw_;
    dh_ = -dh_;
    const CIntRect rect = GetSelectionRect(true);
    if (restoreRight_ != 0)
        element_->margins.right = recorded_.margins.right;
    if (restoreBottom_ != 0)
        element_->margins.bottom = recorded_.margins.bottom;
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect out;
    if (dx_ != 0 || dy_ != 0) {
        CDragOptions move;
        // When a resize follows, the layout is left to it.
        move.layoutAfterDrag = dw_ == 0 && dh_ == 0;
        selection.MoveBy(static_cast<float>(dx_), static_cast<float>(dy_), move);
        selection.EndDrag(out, false);
    }
    if (dw_ != 0 || dh_ != 0) {
        selection.ResizeBy(CSelectionSide::kHandleBottomRight, static_cast<float>(dw_), static_cast<float>(dh_),
            false);
        selection.EndDrag(out, false);
    }
    WriteBack();
    // Has to follow WriteBack, which still needs the old recorded_.
    Capture();
    RefreshView(rect);
}

void CActionTypesetToFatherWH::WriteBack()
{
    // Positioned elements get their offsets back and the others their margins, so the kind not
    // restored keeps its replayed values.
    if (element_->IsPositioned()) {
        if (!element_->position)
            element_->position = std::make_unique<CBoxSides>();
        *element_->position = recorded_.position;
    } else {
        element_->margins = recorded_.margins;
    }
    // A size in pixels is what the replayed resize wrote; any other unit
    // comes back as recorded.
    if (recorded_.height.unit != UnitCode::Px)
        element_->height = recorded_.height;
    if (recorded_.width.unit != UnitCode::Px)
        element_->width = recorded_.width;
    element_->floatSaved = CloneIntPair(recorded_.floatSaved.get());
}
