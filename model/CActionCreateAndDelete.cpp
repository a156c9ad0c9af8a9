/*
 * Takes one element out of the page and puts the same object back, in turn. The state tells Swap
 * which way to go and also says who owns the element: the page while it is in the tree, this
 * action while it is detached. Both directions leave the element's flow index, the selection, the
 * modified rectangle and the document's pending changes in step.
 */
#include "model/CActionCreateAndDelete.h"

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/CTEventQueue.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/RectHelpers.h"

// Dropping the action while the element is detached is what finally frees it; in the tree it
// belongs to the page.
CActionCreateAndDelete::~CActionCreateAndDelete()
{
    if (state_ == kDetached)
        DeleteElement(held_);
}

void CActionCreateAndDelete::Capture()
{
    held_ = element_;
    flowIndex_ = owner_->GetFlowIndex(held_);
}

void CActionCreateAndDelete::NotePendingChanges(CPageDocument& document, const CElemeBaseAttrModel& element,
                                                bool added)
{
    const int operation = added ? CPageDocument::kPut : CPageDocument::kRemove;
    if (element.imageAttr)
        document.AddPendingChange(operation, *element.imageAttr);
    if (element.dataBinding)
        document.AddPendingDataSourceChange(element.GetId(), *element.dataBinding, operation);
    for (const CElemeBaseAttrModel* child : element.children)
        NotePendingChanges(document, *child, added);
}

void CActionCreateAndDelete::Swap()
{
    if (state_ == kInTree)
        Remove();
    else
        Reinsert();
}

void CActionCreateAndDelete::Remove()
{
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    selection.Add(held_, false);
    // Read again before the delete, because the siblings may have changed since Capture and
    // Reinsert needs the latest place.
    flowIndex_ = owner_->GetFlowIndex(held_);
    owner_->DeleteSelection(rect, false);
    // The canvas shows the element gone, as after a delete.
    owner_->SetModifiedRect(rect, false);
    NotePendingChanges(owner_->GetDocument(), *held_, false);
    state_ = kDetached;
}

void CActionCreateAndDelete::Reinsert()
{
    // The element names a parent but has no pointer to one. The state stays detached, so the
    // action keeps ownership and a later swap tries again.
    if (!held_->parentId.empty() && !held_->parent) {
        AppServices().ShowAlert(L"无法找到父类元素", os::kPromptOk);
        return;
    }
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    owner_->InsertElement(held_, flowIndex_);
    AppServices().Notify<kNotifyTreeChanged>();
    AppServices().Notify<kNotifyElementCreated>(held_);
    selection.Clear(false);
    selection.Add(held_, false);
    rect = UnionRects(rect, selection.GetBounds());
    CElemeLayoutCalc(owner_).QueueRelayout(held_, true, 1);
    if (owner_->GetQueue().Run())
        rect = UnionDirtyRect(rect, owner_->GetQueue().GetDirtyRect());
    // The bounds are read a second time because the relayout may have moved or resized the
    // element.
    owner_->SetModifiedRect(UnionRects(rect, selection.GetBounds()), false);
    NotePendingChanges(owner_->GetDocument(), *held_, true);
    state_ = kInTree;
}
