/*
 * Supplies the canvas with element, background, template and shadow pictures as holders made by
 * the drawing object. Holders are stored in the project under this cache's owner key and a name; a
 * picture not found there is read or composed, wrapped and stored, and a failed one is not stored.
 * Rendered shadows are also noted in shadowKeys_ until SaveShadowImages writes them to files,
 * which GetShadowImage loads later. While enabled_ is false, lookups and changes do nothing.
 * Failure texts gather until ReportFailures shows them.
 */
#include "canvas/CImageCache.h"

#include "canvas/CCanvasServices.h"
#include "canvas/PagePictureRead.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/images/BackgroundImageComposer.h"
#include "canvas/images/CBoxShadowImage.h"
#include "generate/SiteLinks.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/Md5Helpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/ShapeHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"

#include <cwctype>
#include <filesystem>

namespace {

const wchar_t kNoImageStore[] = L"无法找到图片缓存对象！";
const wchar_t kShadowFailed[] = L"无法创建阴影!";

bool IsHexId(const std::wstring& text)
{
    if (text.size() != 32)
        return false;
    for (wchar_t ch : text) {
        if (!std::iswxdigit(ch))
            return false;
    }
    return true;
}

// The file-system path of a path in the program's own form.
std::wstring DiskPath(const std::wstring& winPath)
{
    return os::FromUtf8(os::ResolveWinPath(winPath).string());
}

}

// The new id as owner key keeps this cache's entries apart from those of other caches on the same
// project.
CImageCache::CImageCache(BaseDraw* draw, CProjectModel* project)
    : ownerKey_(NewGuidId()), draw_(draw), project_(project)
{
}

CProjectModel* CImageCache::GetProjectModel()
{
    if (!project_)
        RecordFailure(kNoImageStore);
    return project_;
}

CImageCache::ImageHolderPtr CImageCache::GetImage(const std::wstring& name)
{
    if (!enabled_)
        return nullptr;
    CProjectModel* project = GetProjectModel();
    return project ? project->GetImageRef(ownerKey_, name) : nullptr;
}

void CImageCache::PutImage(const std::wstring& name, ImageHolderPtr holder)
{
    if (!enabled_)
        return;
    if (CProjectModel* project = GetProjectModel())
        project->PutImageRef(ownerKey_, name, std::move(holder));
}

void CImageCache::Remove(const std::wstring& name)
{
    if (!enabled_)
        return;
    if (CProjectModel* project = GetProjectModel())
        project->RemoveImageRef(ownerKey_, name);
}

// A name with a leading # stands for a shadow: "#x_shadow" deletes the shadow with the key
// "x_shadow", its file included. Other names only lose their stored holder.
void CImageCache::RemoveImages(const std::set<std::wstring>& names)
{
    for (const std::wstring& name : names) {
        if (!name.empty() && name[0] == L'#')
            DeleteShadowImage(name.substr(1));
        else
            Remove(name);
    }
}

void CImageCache::SetOwnerKey(const std::wstring& key)
{
    if (!enabled_)
        return;
    // Has to run before ownerKey_ changes, because the project needs the old key to find the
    // entries that move to the new one.
    if (CProjectModel* project = GetProjectModel())
        project->RenameImageOwner(ownerKey_, key);
    ownerKey_ = key;
}

// Empty when there is no project or the path cannot be normalised; callers treat that as no
// picture.
std::wstring CImageCache::ResolveImagePath(const std::wstring& relative)
{
    CProjectModel* project = GetProjectModel();
    std::wstring normalised;
    if (!project || !NormaliseRelativePath(relative, normalised))
        return L"";
    return project->MakeHtmlPath(normalised);
}

// Stretches the picture to exactly the given size without keeping its proportions, so 200x100 into
// 50x50 comes out squeezed. A picture that already fits is cloned, since the holder takes
// ownership and the caller keeps its own.
std::unique_ptr<CD2DImageHolder> CImageCache::ScaleToHolder(const gfx::Bitmap& picture, int width, int height)
{
    if (picture.Width() == width && picture.Height() == height)
        return draw_->ImageFromGdiplus(std::make_unique<gfx::Bitmap>(picture.Clone()), false);
    auto scaled = std::make_unique<gfx::Bitmap>(width, height, gfx::PixelFormat::Argb32);
    if (!scaled->IsValid())
        return nullptr;
    {
        gfx::Graphics graphics(*scaled);
        graphics.DrawImage(picture, gfx::RectF{0, 0, float(width), float(height)});
    }
    return draw_->ImageFromGdiplus(std::move(scaled), false);
}

// Does not look for a stored holder first: every call reads the file again and stores the result
// under the image id, at the element's present size.
CImageCache::ImageHolderPtr CImageCache::LoadElementImage(CElemeBaseAttrModel* element)
{
    if (!enabled_ || !draw_ || !element || !element->imageAttr)
        return nullptr;
    const std::wstring key = element->imageAttr->imageId;
    const std::wstring path = ResolveImagePath(element->imageAttr->path);
    if (path.empty())
        return nullptr;
    const int width = element->GetWidth();
    const int height = element->GetHeight();
    gfx::Bitmap picture = ReadPagePicture(os::ResolveWinPath(path));
    if (!picture.IsValid())
        return nullptr;
    std::unique_ptr<CD2DImageHolder> holder = ScaleToHolder(picture, width, height);
    if (!holder || !holder->IsValid())
        return nullptr;
    CStyleTable* style = element->GetStyleTable(false);
    // Rounded corners are cut into a new bitmap, and the old holder is replaced only once that
    // exists, as the composer works on its image. A failed cut leaves the holder null, which the
    // check below catches.
    if (HasBorderRadius(style) && holder->gdiImage) {
        BackgroundImageComposer composer(holder->gdiImage.get(), style, width, height);
        std::unique_ptr<gfx::Bitmap> clipped = composer.ClipToRadius(*holder->gdiImage);
        holder = clipped ? draw_->ImageFromGdiplus(std::move(clipped), false) : nullptr;
    }
    if (!holder || !holder->IsValid())
        return nullptr;
    ImageHolderPtr result = std::move(holder);
    PutImage(key, result);
    return result;
}

// Stored under its relative path and at its own size, so one entry serves elements of every size.
CImageCache::ImageHolderPtr CImageCache::GetDefaultPicture()
{
    if (!enabled_ || !draw_)
        return nullptr;
    const std::wstring relative = sitelinks::DefaultImage();
    if (ImageHolderPtr holder = GetImage(relative))
        return holder;
    const std::wstring path = ResolveImagePath(relative);
    if (path.empty() || !PathExists(path))
        return nullptr;
    auto picture = std::make_unique<gfx::Bitmap>(
        ReadPagePicture(os::ResolveWinPath(path)));
    if (!picture->IsValid())
        return nullptr;
    ImageHolderPtr holder = draw_->ImageFromGdiplus(std::move(picture), false);
    if (!holder || !holder->IsValid())
        return nullptr;
    PutImage(relative, holder);
    return holder;
}

// One path has a separate entry for each size: "a.png" at 300 by 200 becomes "a.png?300x200".
std::wstring CImageCache::BackgroundKey(const std::wstring& path, int width, int height)
{
    return path + L"?" + std::to_wstring(width) + L"x" + std::to_wstring(height);
}

// Works on two levels: the project keeps the decoded source picture by path, and this cache keeps
// the composed result by path and size. Other style settings are not part of the key, so a change
// to them at the same path and size shows only after RemoveBackgroundImage has dropped the entry.
// On failure the style keeps the holder it had.
void CImageCache::GetBackgroundImage(CStyleTable* style, int width, int height)
{
    if (!enabled_ || !draw_ || !style || style->backgroundImage.empty())
        return;
    const std::wstring& path = style->backgroundImage;
    const std::wstring key = BackgroundKey(path, width, height);
    if (ImageHolderPtr holder = GetImage(key)) {
        style->backgroundHolder = std::move(holder);
        return;
    }
    CProjectModel* project = GetProjectModel();
    if (!project)
        return;
    gfx::Bitmap* picture = project->FindCachedImage(path);
    if (!picture) {
        const std::wstring file = ResolveImagePath(path);
        if (file.empty() || !PathExists(file))
            return;
        auto loaded = std::make_unique<gfx::Bitmap>(
            ReadPagePicture(os::ResolveWinPath(file)));
        if (!loaded->IsValid())
            return;
        // The plain pointer is taken before ownership moves to the project; the bitmap itself
        // stays where it is, so the composer can still use it.
        picture = loaded.get();
        project->AddCachedImage(path, std::move(loaded));
    }
    BackgroundImageComposer composer(picture, style, width, height);
    std::unique_ptr<gfx::Bitmap> composed = composer.Compose();
    if (!composed)
        return;
    ImageHolderPtr holder = draw_->ImageFromGdiplus(std::move(composed), false);
    if (!holder || !holder->IsValid())
        return;
    Remove(key);
    PutImage(key, holder);
    style->backgroundHolder = std::move(holder);
}

void CImageCache::RemoveBackgroundImage(const std::wstring& path, int width, int height)
{
    if (!path.empty())
        Remove(BackgroundKey(path, width, height));
}

CImageCache::ImageHolderPtr CImageCache::GetTemplateImage(
    const std::function<std::unique_ptr<gfx::Bitmap>()>& makePicture, const std::wstring& key)
{
    // makePicture runs only when nothing is stored, so a costly picture is made once per key as
    // long as it turns out valid.
    if (ImageHolderPtr stored = GetImage(key))
        return stored;
    if (!enabled_ || !draw_)
        return nullptr;
    ImageHolderPtr holder = draw_->ImageFromGdiplus(makePicture(), true);
    // The caller owns a share, so an invalid holder can be handed back; it
    // is not stored, so the next call tries again.
    if (holder && holder->IsValid())
        PutImage(key, holder);
    return holder;
}

std::wstring CImageCache::ShadowKey(const CElemeBaseAttrModel& element)
{
    return LowerCaseAZ(element.elementId) + L"_shadow";
}

std::wstring CImageCache::ShadowFilePath(CProjectModel& project, const std::wstring& key, bool createFolder) const
{
    // The key comes from page data: only an element id of 32 hex digits
    // names the file itself, anything else by its digest.
    const std::wstring suffix = L"_shadow";
    // The length is tested first because compare throws when its start lies past the end of the
    // key. A plain key has 39 characters: 32 hex digits and the 7 of the suffix.
    const bool plain = key.size() == 32 + suffix.size() && IsHexId(key.substr(0, 32)) &&
                       key.compare(32, suffix.size(), suffix) == 0;
    // Called for the folder only; the returned path is not used. Lookups and deletions pass false,
    // so they ask for no folder.
    if (createFolder)
        project.JoinProjectPath(L"cache", true);
    return project.GetShadowImagePath(plain ? key : Md5OfText(key) + suffix, createFolder);
}

// The file comes first, and a shadow loaded from it is not added to shadowKeys_, as it needs no
// saving. A missing or unreadable file leads on to rendering. With create false the answer is then
// null, because RenderShadowImage returns before it looks for a stored holder.
CImageCache::ImageHolderPtr CImageCache::GetShadowImage(CElemeBaseAttrModel* element, bool create)
{
    if (!enabled_ || !draw_ || !element)
        return nullptr;
    CProjectModel* project = GetProjectModel();
    if (!project)
        return nullptr;
    const std::wstring key = ShadowKey(*element);
    const std::wstring file = ShadowFilePath(*project, key, false);
    if (PathExists(file)) {
        ImageHolderPtr holder = draw_->LoadImageFile(DiskPath(file));
        if (holder && holder->IsValid()) {
            PutImage(key, holder);
            return holder;
        }
    }
    return RenderShadowImage(element, create, false);
}

// After a change to the shadow or the element's size, dropOld must be true, or the stored holder
// is handed back unchanged. With dropOld true and render false the call only deletes.
CImageCache::ImageHolderPtr CImageCache::RenderShadowImage(CElemeBaseAttrModel* element, bool render, bool dropOld)
{
    if (!enabled_ || !draw_ || !element)
        return nullptr;
    const std::wstring key = ShadowKey(*element);
    if (dropOld)
        DeleteShadowImage(key);
    if (!render)
        return nullptr;
    if (ImageHolderPtr holder = GetImage(key))
        return holder;
    CBoxShadowImage shadow(element->GetStyleTable(false));
    shadow.SetSize(0, 0, float(element->GetWidth()), float(element->GetHeight()));
    std::unique_ptr<gfx::Bitmap> image = shadow.Render();
    ImageHolderPtr holder = image ? draw_->ImageFromGdiplus(std::move(image), false) : nullptr;
    if (!holder || !holder->IsValid()) {
        RecordFailure(kShadowFailed);
        return nullptr;
    }
    PutImage(key, holder);
    // Marks the shadow as not yet on disk, so that SaveShadowImages writes it.
    shadowKeys_.insert(key);
    return holder;
}

// Clears all three places a shadow can live in: the file, the stored holder and the list of
// shadows to save. A file that does not exist is no error here.
void CImageCache::DeleteShadowImage(const std::wstring& key)
{
    if (!enabled_)
        return;
    if (CProjectModel* project = GetProjectModel()) {
        std::error_code ignored;
        std::filesystem::remove(os::ResolveWinPath(ShadowFilePath(*project, key, false)), ignored);
    }
    Remove(key);
    shadowKeys_.erase(key);
}

void CImageCache::SaveShadowImages()
{
    if (!enabled_)
        return;
    CProjectModel* project = GetProjectModel();
    if (!project)
        return;
    // A key whose holder has gone from the store, or has no bitmap, is skipped. Only here is the
    // path asked for with its folder created.
    for (const std::wstring& key : shadowKeys_) {
        ImageHolderPtr holder = GetImage(key);
        if (holder && holder->gdiImage)
            gfx::ImageFile::Save(*holder->gdiImage, os::ResolveWinPath(ShadowFilePath(*project, key, true)), "image/png");
    }
    shadowKeys_.clear();
}

void CImageCache::ReportFailures()
{
    // The texts are taken out before the first alert, so one recorded while an alert is open waits
    // for the next call and does not disturb the loop. Being a set, it shows a repeated text once.
    std::set<std::wstring> failures = std::move(failures_);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    failures_.clear();
    for (const std::wstring& text : failures)
        CanvasServices().ShowAlert(text, os::kPromptOk);
}
