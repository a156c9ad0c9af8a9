/*
 * Keeps a copy of a style table and exchanges its background with the live one, on the bound
 * element or, with none bound, on the page. A null saved copy means that there was no style record
 * at all, so swapping it in drops the live record instead of filling it. Composed pictures are
 * cached by name and box size, so each change of picture also removes the old entry from the cache
 * before the live fields are overwritten.
 */
#include "model/CActionBackground.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPagePictures.h"
#include "model/CPageSide.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"

namespace {

// Null in gives null out, which is how a missing style record is carried through Capture and Swap.
std::unique_ptr<CStyleTable> CopyOf(const CStyleTable* style)
{
    if (!style)
        return nullptr;
    auto copy = std::make_unique<CStyleTable>();
    CopyStyleTable(copy.get(), style);
    return copy;
}

void ResetBackground(CStyleTable& style)
{
    style.backgroundImage.clear();
    style.backgroundAttachment.clear();
    style.backgroundImageId.clear();
    style.backgroundColor = CColorRGBA();
    style.backgroundPositionX = CBackgroundPosition();
    style.backgroundPositionY = CBackgroundPosition();
    style.backgroundSizeX = CUnitValue();
    style.backgroundSizeY = CUnitValue();
    style.backgroundRepeat = BackgroundRepeat::Unset;
    style.positionXWord = 0;
    style.positionYWord = 0;
    style.backgroundHolder = nullptr;
}

}

// Without create, a page that has no style gives null, so looking at the live state does not make
// a record.
CStyleTable* CActionBackground::LiveStyle(bool create)
{
    if (element_)
        return create ? element_->GetStyleTable(true) : element_->GetStyleTable(false);
    CPageData* page = owner_->GetDocument().GetPageData();
    if (!page->style && create)
        page->style = std::make_unique<CStyleTable>();
    return page->style.get();
}

void CActionBackground::Capture()
{
    if (element_)
        saved_ = CopyOf(element_->GetStyleTable(false));
    else if (owner_->GetDocument().GetPageData())
        saved_ = CopyOf(owner_->GetDocument().GetPageData()->style.get());
}

void CActionBackground::Swap()
{
    // Taken before the style changes, so RefreshView is given the area the element covered until
    // now. The page has no such area and is refreshed as a whole.
    const CIntRect rect = element_ ? GetSelectionRect(true) : CIntRect();
    // The copy has to come before Restore or DropLiveStyle, which overwrite or drop the record it
    // is made from. It moves into saved_ only afterwards, since Restore still reads the old
    // saved_.
    std::unique_ptr<CStyleTable> current = CopyOf(LiveStyle(false));
    if (saved_)
        Restore(LiveStyle(true));
    else
        DropLiveStyle();
    saved_ = std::move(current);
    if (element_)
        RefreshView(rect);
    else
        owner_->RefreshPageStyle();
}

CIntPair CActionBackground::BoxSize()
{
    if (element_)
        return {element_->GetWidth(), element_->GetHeight()};
    const CPageData* page = owner_->GetDocument().GetPageData();
    return page ? CIntPair{page->width, page->height} : CIntPair{0, 0};
}

void CActionBackground::DropLiveStyle()
{
    // The state held had no style record: the one the change made goes.
    CStyleTable* live = LiveStyle(false);
    if (!live)
        return;
    const CIntPair box = BoxSize();
    // The cache entry goes first, because the picture name that finds it is lost along with the
    // record.
    if (CPagePictures* cache = owner_->GetPictures())
        cache->RemoveBackgroundImage(live->backgroundImage, box.first, box.second);
    if (element_)
        element_->SetStyleTable(nullptr);
    else if (CPageData* page = owner_->GetDocument().GetPageData())
        page->style.reset();
}

void CActionBackground::Restore(CStyleTable* live)
{
    if (!live)
        return;
    CPagePictures* cache = owner_->GetPictures();
    const CIntPair box = BoxSize();
    if (!saved_) {
        if (cache)
            cache->RemoveBackgroundImage(live->backgroundImage, box.first, box.second);
        ResetBackground(*live);
        return;
    }
    // The same picture stays: its composed image is kept, the other
    // background fields (colour, key, placement) come back.
    if (IsSameTextNoCase(saved_->backgroundImage, live->backgroundImage)) {
        CopyBackground(live, saved_.get());
        live->positionXWord = saved_->positionXWord;
        live->positionYWord = saved_->positionYWord;
        return;
    }
    // RemoveBackgroundImage needs the name of the outgoing picture, so it runs before
    // CopyBackground replaces it.
    if (cache)
        cache->RemoveBackgroundImage(live->backgroundImage, box.first, box.second);
    CopyBackground(live, saved_.get());
    live->backgroundHolder = nullptr;
    // A box with a side below 1 gets no composed image and its holder stays null. With no page
    // data, for example, BoxSize gives 0 by 0 and this step is skipped.
    if (cache && box.first >= 1 && box.second >= 1)
        cache->GetBackgroundImage(live, box.first, box.second);
}
