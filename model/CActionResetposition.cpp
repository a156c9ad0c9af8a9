/*
 * Moves an element between two containers, the one it is in and the recorded one, and remembers
 * the container it left for the next call. Notifications frame the change of parent: removal
 * before it, the move after the new layout.
 */
#include "model/CActionResetposition.h"

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/NotifyIds.h"
#include "model/helpers/RectHelpers.h"

void CActionResetposition::Capture()
{
    parent_ = element_->parent;
}

void CActionResetposition::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    CElemeBaseAttrModel* current = element_->parent;
    CElementList& target = parent_ ? parent_->children : owner_->GetElements();
    // The row and the list are left while the element still has its old parent; SetParent follows
    // only afterwards.
    owner_->GetDocument().GetRows().RemoveRowMember(*element_);
    owner_->GetHoldingList(element_).remove(element_);
    CSelectionSide& selection = owner_->GetSelection();
    selection.Add(element_, false);
    std::vector<CElemeBaseAttrModel*> moved{element_};
    AppServices().Notify<kNotifyElementsRemoved>(&moved);
    element_->SetParent(parent_);
    element_->InsertIntoList(&target);
    element_->UpdateOffsetInParent();
    element_->Relayout();
    AppServices().Notify<kNotifyElementMoved>(&moved);
    owner_->SetModifiedRect(UnionRects(rect, selection.GetBounds()), false);
    owner_->NotifySelection(kSelectionChanged);
    // Both containers fit their children again: the one the element joined
    // and, as the reset command itself does, the one it left.
    CElemeLayoutCalc calc(owner_);
    if (parent_)
        calc.FitToChildren(*parent_);
    if (current)
        calc.FitToChildren(*current);
    // After a move from parent P to the page level, the first swap returns the element to P and
    // stores null; the second sends it to the page level and stores P.
    parent_ = current;
}
