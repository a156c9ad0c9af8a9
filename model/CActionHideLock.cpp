/*
 * Reruns a hide or lock switch on a stored list of elements. No earlier flag values are kept, so
 * undo and redo make the same call.
 */
#include "model/CActionHideLock.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"

void CActionHideLock::SetElements(const CElementList& elements, int code)
{
    elements_ = elements;
    code_ = code;
}

void CActionHideLock::Swap()
{
    CSelectionSide& selection = owner_->GetSelection();
    selection.Clear(false);
    for (CElemeBaseAttrModel* element : elements_)
        selection.Add(element, false);
    CIntRect rect = selection.GetBounds();
    // An empty selection ends the swap before anything is changed or marked as modified.
    CElemeBaseAttrModel* last = selection.GetLast();
    if (!last)
        return;
    // Like the page's own toggle: only the last selected element changes.
    owner_->ApplyHideLock(*last, code_ == kVisibleFlag, rect);
    owner_->SetModifiedRect(rect, true);
}
