/*
 * Manages what a page document owns: its page record, its image cache and the elements taken from
 * a master page.
 */
#include "canvas/CPageDocument.h"

#include "canvas/CImageCache.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"

// Defined here because the header only forward-declares CImageCache, which unique_ptr needs
// complete to delete.
CPageDocument::CPageDocument() = default;

CPageDocument::~CPageDocument()
{
    DeleteElementList(&masterContent_, false);
    DeleteElementList(&masterElements_, false);
}

void CPageDocument::SharePageData(std::shared_ptr<CPageData> page)
{
    // Read the raw pointer before the move, which leaves page empty.
    pageData_ = page.get();
    sharedPageData_ = std::move(page);
}

void CPageDocument::SetImageCache(std::unique_ptr<CImageCache> cache)
{
    imageCache_ = std::move(cache);
}

void CPageDocument::AttachMasterPage(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                                     CElementList* content)
{
    masterPageData_ = std::move(master);
    DeleteElementList(&masterElements_, false);
    CloneElementList(&masterElements_, &masterElements);
    if (!content)
        return;
    DeleteElementList(&masterContent_, false);
    masterContent_.splice(masterContent_.end(), *content);
}
