/*
 * Implements the page as a style target and supplies the shared steps the other targets build on.
 * BindPage() must come first, since setters do nothing without a view. A page change records its
 * undo step, edits the page's record, then has the canvas follow. Background changes run through
 * ApplyBackgroundRule(), which decides whether the record is filled, reset or dropped, and
 * CopyBackgroundAndImage(), which keeps the project's picture map, the view's image cache and the
 * record's image key in step. Aspects a page lacks have getters returning null or empty and
 * setters with no effect.
 */
#include "editors/style/CStyleHandle.h"

#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/images/BackgroundImageComposer.h"
#include "canvas/images/ImageSizeLimits.h"
#include "editors/style/StyleHandleHost.h"
#include "editors/style/StyleRecordRule.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"

namespace {

// The record being changed is excluded by address, not by content, so another record with an equal
// background still counts as a user.
bool UsesPicture(const CStyleTable* style, const CStyleTable* except, const std::wstring& path)
{
    return style && style != except && IsSameTextNoCase(style->backgroundImage, path);
}

// Walks the element tree depth first and stops at the first match.
bool ListUsesPicture(const CElementList& elements, const CStyleTable* except, const std::wstring& path)
{
    for (const CElemeBaseAttrModel* element : elements) {
        if (UsesPicture(element->GetStyleTable(), except, path) || ListUsesPicture(element->children, except, path))
            return true;
    }
    return false;
}

bool ViewUsesPicture(CPageView& view, const CStyleTable* except, const std::wstring& path)
{
    return UsesPicture(view.GetPageData().style.get(), except, path) ||
           ListUsesPicture(view.GetElements(), except, path);
}

// Whether another style record of the open pages still shows the picture,
// which the project's picture map must then keep.
bool IsPictureShared(CPageView* bound, const CStyleTable* except, const std::wstring& path)
{
    // The bound view is searched first and skipped in the loop below, so it is not walked twice.
    // Once shared is true, the short circuit spares the remaining views.
    bool shared = bound && ViewUsesPicture(*bound, except, path);
    StyleHostForEachView([&](CPageView* view, bool) {
        shared = shared || (view != bound && ViewUsesPicture(*view, except, path));
        return shared;
    });
    return shared;
}

}

CStyleHandle::CStyleHandle() : defaultFont_(std::make_unique<CFontStyle>()) {}

CStyleHandle::~CStyleHandle() = default;

// A null view leaves an earlier binding, including its element, as it was. The handle owns none of
// these objects, and page_ points into the view's data, so the view must outlive the use of the
// handle.
void CStyleHandle::BindPage(CElemeBaseAttrModel* element, CPageView* view)
{
    if (!view)
        return;
    element_ = element;
    view_ = view;
    page_ = &view->GetPageData();
}

// ---- Services of the bound view ----

CWorkView* CStyleHandle::GetWorkView() const
{
    return view_ ? view_->GetWorkView() : nullptr;
}

CImageCache* CStyleHandle::GetImageCache() const
{
    return view_ ? view_->GetPictures() : nullptr;
}

const CFontStyle* CStyleHandle::GetPageFont() const
{
    // The canvas's font wins, as it is the effective one; the page record's own font serves when
    // there is no canvas.
    if (CWorkView* canvas = GetWorkView())
        return &canvas->GetPageFont();
    return page_ ? page_->font.get() : nullptr;
}

void CStyleHandle::GetTargetSize(int* width, int* height)
{
    *width = page_ ? page_->width : 0;
    *height = page_ ? page_->height : 0;
}

bool CStyleHandle::IsBadPicture(const std::unique_ptr<gfx::Bitmap>* loaded)
{
    // No picture is not a bad picture: a change of colour or position alone comes without one and
    // must pass.
    if (!loaded || !*loaded)
        return false;
    const gfx::Bitmap& picture = **loaded;
    return !picture.IsValid() || !FitsPixelLimit(picture.Width(), picture.Height());
}

// ---- Getters (the page) ----

std::unique_ptr<CD2DImageHolder> CStyleHandle::CreateSizedImage(CStyleTable* style, const gfx::Bitmap* picture)
{
    BaseDraw* draw = view_ ? view_->GetDraw() : nullptr;
    int width = 0, height = 0;
    // A virtual call, so a subclass composes at its own target's size while sharing the rest of
    // this method.
    GetTargetSize(&width, &height);
    if (!picture || !draw || width < 1 || height < 1)
        return nullptr;
    BackgroundImageComposer composer(picture, style, width, height);
    std::unique_ptr<gfx::Bitmap> composed = composer.Compose();
    if (!composed)
        return nullptr;
    return draw->ImageFromGdiplus(std::move(composed), false);
}

const CFontStyle* CStyleHandle::GetFont()
{
    const CFontStyle* font = GetPageFont();
    // Falls back to the handle's own default font, so this version never returns null.
    return font ? font : defaultFont_.get();
}

const CStyleTable* CStyleHandle::GetStyleRecord()
{
    return page_ ? page_->style.get() : nullptr;
}

const CBoxSides* CStyleHandle::GetPadding()
{
    return nullptr;
}

const CBoxSides* CStyleHandle::GetMargin()
{
    return nullptr;
}

const CBoxSides* CStyleHandle::GetPosition()
{
    return nullptr;
}

// GetFont() is virtual, so this reports the font of whichever target the subclass styles. A size
// of -1 means unset: -1 is reported as 12, while 20 stays 20. With no font at all the result is 12
// and an empty family.
std::wstring CStyleHandle::GetFontNameSize(int* size)
{
    const CFontStyle* font = GetFont();
    const int own = font ? font->size : -1;
    if (size)
        *size = own == -1 ? kDefaultFontSize : own;
    return font ? font->family : std::wstring();
}

const CFontStyle* CStyleHandle::GetParentFont()
{
    return defaultFont_.get();
}

std::wstring CStyleHandle::GetScript()
{
    return std::wstring();
}

bool CStyleHandle::IsPositioned()
{
    return true;
}

const CShadowStyle* CStyleHandle::GetShadow()
{
    return nullptr;
}

const CRadiusStyle* CStyleHandle::GetBorderRadius()
{
    return nullptr;
}

int CStyleHandle::GetTransformOption()
{
    return 0;
}

const CTransformStyle* CStyleHandle::GetTransform()
{
    return nullptr;
}

// ---- Setters (the page) ----

void CStyleHandle::SetFont(const CFontStyle* font)
{
    if (!view_)
        return;
    // The undo step is recorded before the page's font is touched, so that it can hold the old
    // state.
    view_->GetHistory().AddPageStyleFont(page_);
    int oldSize = 0;
    // Family and size must be read before the copy below overwrites them; ApplyFontChange()
    // compares them with the new record.
    const std::wstring oldName = GetFontNameSize(&oldSize);
    CreateCopyDrop(page_->font, font, IsFontStyleUnset(font),
                   [](CFontStyle& target, const CFontStyle& update) { CopyFontStyle(&target, &update); });
    ApplyFontChange(oldName, oldSize);
}

void CStyleHandle::ApplyFontChange(const std::wstring& oldName, int oldSize)
{
    if (!view_)
        return;
    const CFontStyle* own = page_->font.get();
    // A missing record counts as a text change, because the font then comes from elsewhere. With
    // an old size of 12 and a new one of 14 the text is laid out again.
    const bool textChanged = !(own && own->size == oldSize && own->family == oldName);
    // The page's effective font is the canvas's; it follows the record first.
    if (CWorkView* canvas = GetWorkView())
        canvas->SyncMasterAndFont();
    view_->RefreshElement(textChanged, nullptr, true);
}

void CStyleHandle::SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded)
{
    // A bad picture is refused before the undo step, so a rejected change leaves neither a history
    // entry nor a half-changed record.
    if (!view_ || IsBadPicture(loaded))
        return;
    view_->GetHistory().AddBackground(nullptr);
    ApplyBackgroundRule(page_->style, style, [&](CStyleTable& target, const CStyleTable& update) {
        CopyBackgroundAndImage(target, update, loaded);
    });
    if (CWorkView* canvas = GetWorkView())
        canvas->SyncMasterAndFont();
    view_->SetModified(true);
}

// A page has none of the following aspects, so these setters record no undo step and do not mark
// the page.
void CStyleHandle::SetBorder(const CBorderStyle*) {}

void CStyleHandle::SetPadding(const CBoxSides*) {}

void CStyleHandle::SetMargin(const CBoxSides*) {}

void CStyleHandle::SetPosition(const CBoxSides*) {}

void CStyleHandle::SetScript(const std::wstring&) {}

void CStyleHandle::SetShadow(const CShadowStyle*) {}

void CStyleHandle::SetBorderRadius(const CRadiusStyle*) {}

void CStyleHandle::SetTransform(const CTransformStyle*) {}

// ---- Backgrounds ----

void CStyleHandle::ApplyBackgroundRule(std::unique_ptr<CStyleTable>& slot, const CStyleTable* update,
                                       const BackgroundCopy& copy)
{
    // An update that sets something fills the slot, making the record if needed; everything after
    // this branch handles the reset.
    if (!IsBackgroundBorderUnset(update)) {
        CreateCopyDrop(slot, update, false, copy);
        return;
    }
    if (!slot)
        return;
    // The record also carries the radius, shadow and transform: it stays,
    // with background and border reset, while it holds any of them.
    const CStyleTable cleared;
    // The reset goes through the caller's copy with an empty record, so a copy that also maintains
    // pictures and caches releases the old ones just as it would for a real change.
    copy(*slot, cleared);
    slot->positionXWord = 0;
    slot->positionYWord = 0;
    slot->border = CBorderStyle();
    FreeBorderCache(slot.get());
    // A record with a background and a shadow survives here with the shadow alone; one that held
    // just a background is dropped. The border cache is freed first, while the record still
    // exists.
    if (!slot->radius && !slot->shadow && !slot->transform)
        slot.reset();
}

// Looks the cached image up by the record's current key, so it must run before the key is
// replaced.
void CStyleHandle::DropComposedImage(CStyleTable& style)
{
    if (!style.backgroundHolder)
        return;
    if (CImageCache* cache = GetImageCache(); cache && !style.backgroundImageId.empty())
        cache->Remove(style.backgroundImageId);
    style.backgroundHolder.reset();
}

void CStyleHandle::CopyBackgroundAndImage(CStyleTable& target, const CStyleTable& update,
                                          std::unique_ptr<gfx::Bitmap>* loaded)
{
    // Equal backgrounds touch no cache and leave the picture with the caller.
    if (IsSameBackground(&target, &update) && target.positionXWord == update.positionXWord &&
        target.positionYWord == update.positionYWord)
        return;
    // Copied by value, since CopyBackground() overwrites the path that is still needed to release
    // the old picture.
    const std::wstring oldPath = target.backgroundImage;
    DropComposedImage(target);
    CopyBackground(&target, &update);
    target.positionXWord = update.positionXWord;
    target.positionYWord = update.positionYWord;

    CProjectModel* project = StyleHostProject();
    // From here the picture belongs to this method and the caller's pointer is null.
    std::unique_ptr<gfx::Bitmap> picture = loaded ? std::move(*loaded) : nullptr;
    const bool pathChanged = !IsSameTextNoCase(oldPath, target.backgroundImage);
    // Another box may still show the old picture; the map keeps it then.
    if (project && !oldPath.empty() && (pathChanged || picture) && !IsPictureShared(view_, &target, oldPath))
        project->RemoveCachedImage(oldPath);

    // Each changed background gets a new key, so an image composed for the old one cannot be found
    // under it; an unset background has an empty key.
    target.backgroundImageId = IsBackgroundUnset(&target) ? std::wstring() : NewGuidId();
    if (!picture || target.backgroundImage.empty())
        return;
    // Adding the picture to the project gives up ownership, so the pointer is fetched again from
    // the map. Without a project the local picture lives until the end of this method, long enough
    // to compose from.
    const gfx::Bitmap* shown = picture.get();
    if (project) {
        project->AddCachedImage(target.backgroundImage, std::move(picture));
        shown = project->FindCachedImage(target.backgroundImage);
    }
    std::shared_ptr<CD2DImageHolder> composed = CreateSizedImage(&target, shown);
    if (!composed)
        return;
    // The cache and the record share the same composed image, under the key made above.
    if (CImageCache* cache = GetImageCache())
        cache->PutImage(target.backgroundImageId, composed);
    target.backgroundHolder = std::move(composed);
}
