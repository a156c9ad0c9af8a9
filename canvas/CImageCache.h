#pragma once
// The per-page front of the project's image store: the pictures of image
// elements, composed backgrounds, box-shadow images and template previews
// as holders of the page's drawing back-end. The holders live in the
// project model under this cache's owner key, so they outlast the page's
// canvas, and are shared with the elements that draw them, so a later load
// under the same key never frees a picture an element still shows. Shadow
// images are also kept as PNG files in the project's cache\shadow folder
// between sessions.
//
// Failures found while painting are not shown at once (a box inside a paint
// would run a modal loop there): they are recorded and ReportFailures shows
// each once after the frame.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "model/CPagePictures.h"

class BaseDraw;
class CD2DImageHolder;
class CElemeBaseAttrModel;
class CProjectModel;
struct CStyleTable;
namespace gfx {
class Bitmap;
}

class CImageCache : public CPagePictures {
public:

    // The back-end may be null for a cache used only to rename; the project
    // holds the image registry and may be null for a page shown without one.
    CImageCache(BaseDraw* draw, CProjectModel* project);

    // --- Holders under this cache's owner key (names ignore letter case) ----------
    ImageHolderPtr GetImage(const std::wstring& name) override;
    // Replaces a holder already stored under the name; its users keep it.
    void PutImage(const std::wstring& name, ImageHolderPtr holder);
    void Remove(const std::wstring& name) override;
    // Each name that begins with "#" is a shadow key (DeleteShadowImage);
    // any other is removed.
    void RemoveImages(const std::set<std::wstring>& names);
    // Moves this cache's holders to the new owner key.
    void SetOwnerKey(const std::wstring& key) override;
    const std::wstring& GetOwnerKey() const { return ownerKey_; }
    void Disable() { enabled_ = false; }

    // The project model given at construction; null (and the failure
    // recorded) without one.
    CProjectModel* GetProjectModel();
    // The project's HTML folder path of a relative path from page data;
    // empty when the path climbs out of the folder or names a drive.
    std::wstring ResolveImagePath(const std::wstring& relative);

    // --- Pictures ---------------------------------------------------------------
    // The element's picture at its outer size, clipped to its rounded
    // corners; stored under the image record's key.
    ImageHolderPtr LoadElementImage(CElemeBaseAttrModel* element) override;
    // The picture the published page shows for an image without one of its
    // own (the project's "images/default.png"), unscaled; null when the
    // project has none.
    ImageHolderPtr GetDefaultPicture();
    // Gives the style record the holder of its composed background for a
    // box of this size; one holder per path and size.
    void GetBackgroundImage(CStyleTable* style, int width, int height) override;
    // Drops the composed background of that path for a box of that size.
    void RemoveBackgroundImage(const std::wstring& path, int width, int height) override;
    // The preview of a dragged template: stored under the key, made from the
    // source picture when missing. Never null while a back-end is set.
    ImageHolderPtr GetTemplateImage(const std::function<std::unique_ptr<gfx::Bitmap>()>& makePicture,
                                    const std::wstring& key);

    // --- Box shadows ------------------------------------------------------------
    // From the cache folder when a file is there, else rendered when asked.
    ImageHolderPtr GetShadowImage(CElemeBaseAttrModel* element, bool create) override;
    ImageHolderPtr RenderShadowImage(CElemeBaseAttrModel* element, bool render, bool dropOld) override;
    void DeleteShadowImage(const std::wstring& key);
    // Writes the shadows rendered since the last save as PNG files.
    void SaveShadowImages();
    const std::set<std::wstring>& GetShadowKeys() const { return shadowKeys_; }

    // The holder key of an element's shadow: its lower-cased id + "_shadow".
    static std::wstring ShadowKey(const CElemeBaseAttrModel& element);

    // Shows each failure recorded since the last call once.
    void ReportFailures();

private:
    static std::wstring BackgroundKey(const std::wstring& path, int width, int height);
    std::wstring ShadowFilePath(CProjectModel& project, const std::wstring& key, bool createFolder) const;
    std::unique_ptr<CD2DImageHolder> ScaleToHolder(const gfx::Bitmap& picture, int width, int height);
    void RecordFailure(const std::wstring& text) { failures_.insert(text); }

    bool enabled_ = true;
    std::set<std::wstring> shadowKeys_;
    std::wstring ownerKey_;
    BaseDraw* draw_;
    CProjectModel* project_;
    std::set<std::wstring> failures_;
};
