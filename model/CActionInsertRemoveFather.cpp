/*
 * Toggles between two modes: each Swap either takes the parent out of the tree and keeps it, or
 * wraps the elements in it again. The row state is taken before the tree changes and stored after
 * the older one is restored, so the next Swap can go back.
 */
#include "model/CActionInsertRemoveFather.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/ElementList.h"

CActionInsertRemoveFather::~CActionInsertRemoveFather()
{
    // Null while the parent stands in the tree, so only a parent held by the action is deleted.
    DeleteElement(parent_);
}

void CActionInsertRemoveFather::SetElements(const CElementList& elements, int mode)
{
    elements_ = elements;
    mode_ = mode;
    parent_ = mode == kParentRemoved && !elements.empty() ? elements.front()->parent : nullptr;
}

CElemeBaseAttrModel* CActionInsertRemoveFather::CurrentParent() const
{
    if (parent_)
        return parent_;
    return elements_.empty() ? nullptr : elements_.front()->parent;
}

void CActionInsertRemoveFather::Capture()
{
    rows_ = CWrapRowState::Take(*owner_, elements_, CurrentParent());
}

void CActionInsertRemoveFather::Swap()
{
    if (elements_.empty())
        return;
    CWrapRowState before = CWrapRowState::Take(*owner_, elements_, CurrentParent());
    CIntRect rect = GetSelectionRect(false);
    CElementTreeOps ops(owner_);
    if (mode_ == kInsideParent) {
        parent_ = elements_.front()->parent;
        ops.RemoveParent(parent_, rect, false);
        mode_ = kParentRemoved;
    } else {
        CSelectionSide& selection = owner_->GetSelection();
        for (CElemeBaseAttrModel* element : elements_)
            selection.Add(element, false);
        ops.WrapInNewParent(elements_, rect, parent_, false);
        // The tree has the parent again; a pointer kept here would make the destructor delete an
        // element still in use.
        parent_ = nullptr;
        mode_ = kInsideParent;
    }
    rows_.Restore(*owner_, elements_, CurrentParent());
    rows_ = std::move(before);
}
