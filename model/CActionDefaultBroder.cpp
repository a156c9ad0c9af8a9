/*
 * Undoes and redoes changes of the default-border flag in two ways, chosen by the refresh flag.
 * Whole-page mode lists the elements whose flag is 0 and just toggles them. Selection mode stores
 * each listed element's flag, plus the flags of descendants that differ from it, and exchanges
 * them with the live ones on each swap. The refresh flag must be set before SetElements, which
 * already branches on it.
 */
#include "model/CActionDefaultBroder.h"

#include <functional>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/RectHelpers.h"

namespace {

void ForEachDescendant(CElemeBaseAttrModel* element, const std::function<void(CElemeBaseAttrModel*)>& visit)
{
    for (CElemeBaseAttrModel* child : element->children) {
        visit(child);
        ForEachDescendant(child, visit);
    }
}

}

void CActionDefaultBroder::SetElements(const CElementList& elements)
{
    elements_.clear();
    listedFlags_.clear();
    descendantFlags_.clear();
    if (refresh_ == 0) {
        ListWholePage(elements);
        return;
    }
    for (CElemeBaseAttrModel* listed : elements) {
        elements_.push_back(listed);
        listedFlags_[listed] = listed->defaultBorder;
        // Only the exceptions are stored; a descendant missing from the map is taken to have
        // matched its listed element.
        ForEachDescendant(listed, [&](CElemeBaseAttrModel* descendant) {
            if (descendant->defaultBorder != listed->defaultBorder)
                descendantFlags_[descendant] = descendant->defaultBorder;
        });
    }
}

void CActionDefaultBroder::ListWholePage(const CElementList& elements)
{
    for (CElemeBaseAttrModel* element : elements) {
        // A master copy is skipped together with its whole subtree.
        if (element->masterCopy != 0)
            continue;
        if (element->defaultBorder == 0)
            elements_.push_back(element);
        ListWholePage(element->children);
    }
}

void CActionDefaultBroder::Swap()
{
    if (refresh_ == 0)
        SwapWholePage();
    else
        SwapSelection();
}

void CActionDefaultBroder::SwapWholePage()
{
    for (CElemeBaseAttrModel* element : elements_)
        element->defaultBorder = element->defaultBorder == 0 ? 1 : 0;
    owner_->SetModified(false);
}

void CActionDefaultBroder::SwapSelection()
{
    const auto listedCopy = std::move(listedFlags_);
    const auto descendantCopy = std::move(descendantFlags_);
    // A moved-from map has no guaranteed content, so both are emptied before they are filled for
    // the opposite swap.
    listedFlags_.clear();
    descendantFlags_.clear();
    CSelectionSide& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    for (CElemeBaseAttrModel* listed : elements_) {
        selection.Add(listed, false);
        const std::int32_t current = listed->defaultBorder;
        listedFlags_[listed] = current;
        // Descendants without a stored flag get the opposite of the listed element's current one.
        // Say the element and D1 had 1, D2 had 0, and the change set all to 0. The swap finds 0,
        // so D1 gets 1, while D2 gets its stored 0.
        const std::int32_t inverse = current == 0 ? 1 : 0;
        ForEachDescendant(listed, [&](CElemeBaseAttrModel* descendant) {
            if (descendant->defaultBorder != current)
                descendantFlags_[descendant] = descendant->defaultBorder;
            const auto kept = descendantCopy.find(descendant);
            descendant->defaultBorder = kept != descendantCopy.end() ? kept->second : inverse;
        });
        const auto kept = listedCopy.find(listed);
        if (kept != listedCopy.end())
            listed->defaultBorder = kept->second;
    }
    rect = UnionRects(rect, selection.GetBounds());
    RefreshView(rect);
}
