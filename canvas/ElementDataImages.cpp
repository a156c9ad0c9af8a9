/*
 * Makes an element's pictures again after its size or data has changed. Both functions have the
 * view's image cache drop its old entry before they ask it for a new picture, and new images reach
 * the screen through the element's draw object. Without a view there is no cache, and the steps
 * that need one are skipped.
 */
#include "canvas/ElementDataImages.h"

#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageDocument.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/StyleCopy.h"

namespace {

CImageCache* CacheOf(CPageView* view)
{
    return view ? view->GetPictures() : nullptr;
}

}

void RefreshElementImage(CElemeBaseAttrModel* element, CPageView* view, bool notify)
{
    if (!element || element->kind != ElemeKind::Image || !element->imageAttr)
        return;
    CImageAttr& image = *element->imageAttr;
    image.width = element->GetWidth();
    image.height = element->GetHeight();
    if (CImageCache* cache = CacheOf(view)) {
        // The entry must go first, or the load could hand back the picture made for the old size.
        cache->Remove(image.imageId);
        element->imageHolder = cache->LoadElementImage(element);
    }
    // This also runs without a view; the draw object then gets the holder the element already had.
    if (CPageDraw* draw = CPageDraw::Of(element->GetDrawObject()))
        draw->SetImage(element->imageHolder);
    if (!notify)
        return;
    AppServices().Notify<kNotifyPictureChanged>();
    if (view)
        view->GetDocument().AddPendingChange(CPageDocument::kPut, image);
}

void RefreshElementStyleImages(CElemeBaseAttrModel* element, CPageView* view)
{
    CPageDraw* draw = element ? CPageDraw::Of(element->GetDrawObject()) : nullptr;
    CStyleTable* style = draw ? draw->GetStyleTable() : nullptr;
    if (!style)
        return;
    draw->OnImagesReset();
    // Border drawings are freed before the cache is looked up, so they go even when there is no
    // view.
    FreeBorderCache(style);
    CImageCache* cache = CacheOf(view);
    if (!cache)
        return;
    const int width = element->GetWidth();
    const int height = element->GetHeight();
    if (!style->backgroundImage.empty()) {
        cache->RemoveBackgroundImage(style->backgroundImage, width, height);
        style->backgroundHolder = nullptr;
        cache->GetBackgroundImage(style, width, height);
    }
    if (style->shadow) {
        element->shadowImageHolder = cache->RenderShadowImage(element, true, true);
        draw->SetShadowImage(element->shadowImageHolder);
    }
}
