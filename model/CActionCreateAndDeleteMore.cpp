/*
 * Takes a group of elements out of the page and puts the same objects back. Three parallel lists
 * carry the data: the elements, the flow index of each, and a flag for those not inside another
 * listed element. Capture fills them, Remove refreshes the indexes, and Reinsert uses them to
 * rebuild the old order. As long as the state is detached, the action owns the elements and its
 * destructor frees them.
 */
#include "model/CActionCreateAndDeleteMore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

namespace {

// The places of many elements, each holding list walked once: a paste of
// hundreds of elements into one list stays linear.
class FlowIndexes {
public:
    explicit FlowIndexes(CPageSide& view) : view_(view) {}

    // Numbers a list's members on the first question about that list and answers later ones from
    // the map. For a list A, B, C, asking for B stores 0, 1, 2 and returns 1; asking for C then
    // needs no walk. An element its list doesn't contain gives -1. The numbers go stale once a
    // list changes, so Capture and Remove each build a fresh object.
    int Of(const CElemeBaseAttrModel* element)
    {
        const CElementList& list = view_.GetHoldingList(element);
        auto [places, added] = lists_.try_emplace(&list);
        if (added) {
            int index = 0;
            for (const CElemeBaseAttrModel* member : list)
                places->second.try_emplace(member, index++);
        }
        const auto found = places->second.find(element);
        return found == places->second.end() ? -1 : found->second;
    }

private:
    CPageSide& view_;
    std::unordered_map<const CElementList*, std::unordered_map<const CElemeBaseAttrModel*, int>> lists_;
};

}

CActionCreateAndDeleteMore::~CActionCreateAndDeleteMore()
{
    if (state_ != kDetached)
        return;
    // Walks the flags in step with the elements. Only roots are deleted, since a nested element
    // goes with its root and would otherwise be freed twice.
    auto isRoot = roots_.begin();
    for (CElemeBaseAttrModel* element : elements_) {
        if (*isRoot++)
            DeleteElement(element);
    }
}

// Keeps just the address of the list. The list must live until Capture copies it, which happens
// inside the history's Push.
void CActionCreateAndDeleteMore::SetSource(int state, const CElementList& source)
{
    state_ = state;
    source_ = &source;
}

void CActionCreateAndDeleteMore::Capture()
{
    elements_ = *source_;
    source_ = nullptr;
    // An element inside another listed element's subtree goes with that
    // one when the action frees them.
    const std::unordered_set<const CElemeBaseAttrModel*> listed(elements_.begin(), elements_.end());
    FlowIndexes places(*owner_);
    for (CElemeBaseAttrModel* element : elements_) {
        flowIndexes_.push_back(places.Of(element));
        bool insideListed = false;
        // Climbs the parents until one is listed. With P, its child C and an unrelated Q listed,
        // the flags become true, false, true.
        for (const CElemeBaseAttrModel* up = element->parent; up && !insideListed; up = up->parent)
            insideListed = listed.count(up) != 0;
        roots_.push_back(!insideListed);
    }
}

void CActionCreateAndDeleteMore::Swap()
{
    if (state_ == kInTree)
        Remove();
    else
        Reinsert();
}

// The indexes are all read before DeleteSelection runs, so they describe the same untouched lists.
// Pending changes are queued for roots only, because NotePendingChanges already descends into
// children and nested elements would be queued twice.
void CActionCreateAndDeleteMore::Remove()
{
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    flowIndexes_.clear();
    FlowIndexes places(*owner_);
    auto isRoot = roots_.begin();
    for (CElemeBaseAttrModel* element : elements_) {
        if (*isRoot++)
            CActionCreateAndDelete::NotePendingChanges(owner_->GetDocument(), *element, false);
        flowIndexes_.push_back(places.Of(element));
        selection.Add(element, false);
    }
    owner_->DeleteSelection(rect, false);
    // The canvas shows the elements gone, as after a delete.
    owner_->SetModifiedRect(rect, false);
    state_ = kDetached;
}

void CActionCreateAndDeleteMore::Reinsert()
{
    // All or nothing: an element whose parent is gone keeps every one of
    // them detached and owned here.
    for (const CElemeBaseAttrModel* element : elements_) {
        if (!element->parentId.empty() && !element->parent) {
            AppServices().ShowAlert(L"无法找到父类元素", os::kPromptOk);
            return;
        }
    }
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    AppServices().Notify<kNotifyTreeChanged>();
    // Lower places first, so every element lands where it stood.
    std::vector<std::pair<int, CElemeBaseAttrModel*>> byPlace;
    auto index = flowIndexes_.begin();
    for (CElemeBaseAttrModel* element : elements_)
        byPlace.emplace_back(*index++, element);
    // Say A and C were taken from A, B, C, with places 0 and 2. A goes in at 0 and gives A, B;
    // then place 2 is right for C. With C first, the list would hold only B and place 2 would lie
    // past its end. Equal places keep their listed order.
    std::stable_sort(byPlace.begin(), byPlace.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, element] : byPlace)
        owner_->InsertElement(element, place);
    auto isRoot = roots_.begin();
    for (CElemeBaseAttrModel* element : elements_) {
        if (*isRoot++)
            CActionCreateAndDelete::NotePendingChanges(owner_->GetDocument(), *element, true);
        AppServices().Notify<kNotifyElementCreated>(element);
        selection.Add(element, false);
    }
    rect = UnionRects(rect, selection.GetBounds());
    CElemeLayoutCalc(owner_).QueueRelayout(elements_.front(), true, 1);
    if (owner_->GetQueue().Run())
        rect = UnionDirtyRect(rect, owner_->GetQueue().GetDirtyRect());
    owner_->SetModifiedRect(rect, false);
    state_ = kInTree;
}
