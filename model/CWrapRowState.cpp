/*
 * Take copies the row table and the row ids; Restore writes both back before any relayout, so the
 * lists are laid out on the old rows. The element pointers are not owned and must still be valid
 * at Restore.
 */
#include "model/CWrapRowState.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"

CWrapRowState CWrapRowState::Take(CPageSide& view, const CElementList& elements, CElemeBaseAttrModel* parent)
{
    CWrapRowState state;
    state.rows_ = view.GetDocument().GetRows();
    if (elements.empty())
        return state;
    state.AddIds(elements);
    // An element in both lists is recorded twice with the same id, so restoring it twice is
    // harmless.
    state.AddIds(view.GetHoldingList(elements.front()));
    if (parent) {
        state.rowIds_.emplace_back(parent, parent->rowId);
        state.AddIds(view.GetHoldingList(parent));
    }
    return state;
}

void CWrapRowState::AddIds(const CElementList& list)
{
    for (CElemeBaseAttrModel* element : list)
        rowIds_.emplace_back(element, element->rowId);
}

void CWrapRowState::Restore(CPageSide& view, const CElementList& elements, CElemeBaseAttrModel* parent) const
{
    view.GetDocument().GetRows() = rows_;
    for (const auto& [element, rowId] : rowIds_)
        element->rowId = rowId;
    if (elements.empty())
        return;
    CElemeBaseAttrModel* first = elements.front();
    CElementTreeOps(&view).RelayoutElement(*first);
    // Checked against the tree as it stands now: elements outside the parent leave its list alone.
    if (parent && first->parent == parent)
        CElementTreeOps(&view).RelayoutElement(*parent);
}
