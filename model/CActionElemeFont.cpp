/*
 * Exchanges one entry of a shared font map with a saved copy. SetFont must run before the entry
 * changes, and the map must outlive the action, which keeps a pointer to it.
 */
#include "model/CActionElemeFont.h"

#include "model/CPageSide.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/TextHelpers.h"

void CActionElemeFont::SetFont(int key, std::map<int, CFontStyle>* fontMap)
{
    key_ = key;
    fontMap_ = fontMap;
    const auto entry = fontMap->find(key);
    if (entry != fontMap->end())
        saved_ = entry->second;
}

void CActionElemeFont::Swap()
{
    const auto entry = fontMap_->find(key_);
    CFontStyle current = entry != fontMap_->end() ? entry->second : CFontStyle();
    const CFontStyle restored = saved_;
    saved_ = current;
    visible_ = !IsSameTextNoCase(restored.family, current.family) || restored.size != current.size;
    // Erased first because emplace doesn't replace an existing key. An unset style is not put
    // back, so the key is then absent.
    fontMap_->erase(key_);
    if (!IsFontStyleUnset(&restored))
        fontMap_->emplace(key_, restored);
    if (owner_)
        owner_->RefreshFonts(visible_);
}
