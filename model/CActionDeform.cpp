/*
 * Undoes and redoes a transform change on one element. Capture makes deep copies of the transform,
 * the outline and the cache; a part the element lacks stays null. Swap exchanges these copies with
 * the live parts, so a null restores the absence and the next swap reverses it all.
 */
#include "model/CActionDeform.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/StyleCopy.h"

void CActionDeform::Capture()
{
    CaptureStyleRecord();
    const CStyleTable* style = element_->GetStyleTable(false);
    if (style && style->transform) {
        savedTransform_ = std::make_unique<CTransformStyle>();
        CopyTransformStyle(savedTransform_.get(), style->transform.get());
    }
    const CTransformCache* cache = element_->transformCache;
    if (cache && cache->element == element_) {
        savedCache_ = std::make_unique<CTransformCache>();
        savedCache_->element = cache->element;
        savedCache_->left = cache->left;
        savedCache_->top = cache->top;
        savedCache_->originX = cache->originX;
        savedCache_->originY = cache->originY;
        CopyTransformStyle(&savedCache_->transform, &cache->transform);
    }
    if (element_->outline)
        savedOutline_ = std::make_unique<CElemeOutline>(*element_->outline);
}

void CActionDeform::Swap()
{
    const CIntRect rect = GetSelectionRect(false);
    owner_->GetSelection().Add(element_, false);
    // Asked before the next line, which creates the table when there is none and would hide that
    // it was missing.
    const bool hadRecord = element_->GetStyleTable(false) != nullptr;
    element_->GetStyleTable(true)->transform.swap(savedTransform_);
    SwapStyleRecord(hadRecord);
    element_->outline.swap(savedOutline_);

    // Only a cache the element owns is exchanged; a shared one stays.
    std::unique_ptr<CTransformCache> live;
    // The element holds its cache by raw pointer. Ownership passes to live here and from
    // savedCache_ to the element below, so each cache has one owner at a time.
    if (element_->transformCache && element_->transformCache->element == element_)
        live.reset(element_->transformCache);
    if (live || !element_->transformCache)
        element_->transformCache = savedCache_.release();
    savedCache_ = std::move(live);
    RefreshView(rect);
}
