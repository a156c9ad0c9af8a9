#include "model/CActionPosition.h"

#include <memory>

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"

void CActionPosition::Capture()
{
    if (const CElemeGeometrySnapshot* snapshot = element_->geometrySnapshot.get()) {
        recorded_.width = snapshot->width;
        recorded_.height = snapshot->height;
        recorded_.margins = snapshot->margins;
        recorded_.position = snapshot->position;
        recorded_.floatSaved = snapshot->floatSaved ? std::make_unique<CIntPair>(*snapshot->floatSaved) : nullptr;
        return;
    }
    recorded_.width = element_->width;
    recorded_.height = element_->height;
    recorded_.margins = element_->margins;
    recorded_.position = element_->IsPositioned() && element_->position ? *element_->position : CBoxSides();
    recorded_.floatSaved = element_->floatSaved ? std::make_unique<CIntPair>(*element_->floatSaved) : nullptr;
}

void CActionPosition::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    const bool wasPositioned = element_->IsPositioned();
    element_->SaveGeometrySnapshot();
    CElementList& list = owner_->GetHoldingList(element_);
    owner_->GetDocument().GetRows().RemoveRowMember(*element_);
    list.remove(element_);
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
    element_->position.reset();
    if (element_->IsPositioned())
        element_->position = std::make_unique<CBoxSides>(recorded_.position);
}
