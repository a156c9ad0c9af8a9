/*
 * Switches an element between flow and positioned placement and exchanges its geometry with the
 * recorded one. Capture serves twice: for the first record, and at the end of Swap for the state
 * the next call restores.
 */
#include "model/CActionPosition.h"

#include <memory>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/helpers/StyleCopy.h"

void CActionPosition::Capture()
{
    const CElemeGeometrySnapshot* snapshot = element_->geometrySnapshot.get();
    if (!snapshot) {
        recorded_ = element_->CurrentGeometry();
        return;
    }
    recorded_ = {snapshot->width, snapshot->height, snapshot->margins, snapshot->position,
        CloneIntPair(snapshot->floatSaved.get())};
}

void CActionPosition::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    const bool wasPositioned = element_->IsPositioned();
    // The closing Capture reads this snapshot, so it is taken before anything about the element
    // changes.
    element_->SaveGeometrySnapshot();
    CElementList& list = owner_->GetHoldingList(element_);
    owner_->GetDocument().GetRows().RemoveRowMember(*element_);
    list.remove(element_);
    // Changed between removal and insertion, because the element is put back into the list by its
    // new placement.
    element_->positioned = wasPositioned ? 0 : 1;
    element_->InsertIntoList(&list);
    WriteBack();
    element_->Relayout();
    // The flow closes the gap the element left.
    if (!wasPositioned && !list.empty() && !list.front()->IsPositioned())
        list.front()->Relayout();
    RefreshView(rect);
    Capture();
}

void CActionPosition::WriteBack()
{
    element_->margins = recorded_.margins;
    element_->width = recorded_.width;
    // A flow element ends up with no position block; a positioned one gets a fresh copy of the
    // recorded sides.
    element_->position.reset();
    if (element_->IsPositioned())
        element_->position = std::make_unique<CBoxSides>(recorded_.position);
}
