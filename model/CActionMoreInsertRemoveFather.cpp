/*
 * Toggles a recorded wrap: Swap removes the parent or puts it back around the same elements, then
 * exchanges the row states. The parent pointer is kept in both states, so the state value alone
 * tells whether the action or the tree owns it.
 */
#include "model/CActionMoreInsertRemoveFather.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/ElementList.h"

CActionMoreInsertRemoveFather::~CActionMoreInsertRemoveFather()
{
    // In the wrapped state the pointer refers to an element of the tree, which must not be deleted
    // from here.
    if (state_ == kUnwrapped)
        DeleteElement(parent_);
}

void CActionMoreInsertRemoveFather::SetWrap(CElemeBaseAttrModel* parent, const CElementList& elements, int state)
{
    parent_ = parent;
    elements_ = elements;
    state_ = state;
}

void CActionMoreInsertRemoveFather::Capture()
{
    rows_ = CWrapRowState::Take(*owner_, elements_, parent_);
}

void CActionMoreInsertRemoveFather::Swap()
{
    if (!parent_ || elements_.empty())
        return;
    CWrapRowState before = CWrapRowState::Take(*owner_, elements_, parent_);
    CElementTreeOps ops(owner_);
    if (state_ == kWrapped) {
        ops.RemoveParentRecorded(parent_, false);
        state_ = kUnwrapped;
    } else {
        CSelectionSide& selection = owner_->GetSelection();
        // Drops whatever was selected, so that the selection consists of the elements about to be
        // wrapped.
        selection.Clear(false);
        for (CElemeBaseAttrModel* element : elements_)
            selection.Add(element, false);
        // The parent goes back with the rectangle it had, not one refitted
        // to the elements: undoing the removal of a parent restores its box.
        ops.WrapRecorded(elements_, parent_, false, true);
        state_ = kWrapped;
    }
    rows_.Restore(*owner_, elements_, parent_);
    rows_ = std::move(before);
}
