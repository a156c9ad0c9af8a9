/*
 * Gives recorded edits their shared steps: binding the target, taking the old repaint area and
 * repainting after the swap. A Swap calls GetSelectionRect before it changes anything and passes
 * the result to RefreshView.
 */
#include "model/CBaseActions.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/RectHelpers.h"

void CBaseActions::BindElement(CElemeBaseAttrModel* element)
{
    element_ = element;
    // A null element keeps the previous id.
    if (element)
        elementId_ = element->GetId();
}

void CBaseActions::CaptureStyleRecord()
{
    heldStyleRecord_ = element_ && element_->GetStyleTable(false) != nullptr;
}

void CBaseActions::SwapStyleRecord(bool liveHadRecord)
{
    // The returned record is discarded and so freed. If an edit created the record, undo drops it
    // and holds true; redo then keeps the new one and holds false.
    if (!heldStyleRecord_)
        element_->SetStyleTable(nullptr);
    heldStyleRecord_ = liveHadRecord;
}

CIntRect CBaseActions::GetSelectionRect(bool reselect)
{
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    const bool wasEmpty = !selection.HasSelection();
    selection.Clear(false);
    if (reselect && element_) {
        selection.Add(element_, false);
        // An earlier selection's bounds are kept, even if it held other elements.
        if (wasEmpty)
            rect = selection.GetBounds();
    }
    return rect;
}

void CBaseActions::RefreshView(const CIntRect& rect)
{
    if (refresh_ == 0)
        return;
    CSelectionSide& selection = owner_->GetSelection();
    if (!selection.HasSelection()) {
        owner_->NotifySelection(kSelectionEmptied);
        return;
    }
    if (owner_->SupportsPartialRedraw())
        owner_->SetModifiedRect(UnionRects(selection.GetBounds(), rect), true);
    else
        owner_->SetModified(true);
    owner_->NotifySelection(kSelectionChanged);
}
