#pragma once
// The one interface through which a style tab reads and changes a style:
// the page of the bound view (this class), an element, an element's event
// state, the project's default style or one shared tag font (the
// subclasses). Getters hand out the target's own record, or null, for the
// caller to copy; setters copy the given record into the target, never keep
// the caller's pointer, record the undo step the target takes and make the
// canvas lay out and repaint. A handle without a bound view changes nothing.
#include <functional>
#include <memory>
#include <string>

#include "model/CFontStyle.h"

class CD2DImageHolder;
class CElemeBaseAttrModel;
class CImageCache;
class CPageView;
class CProjectModel;
class CWorkView;
struct CBorderStyle;
struct CBoxSides;
struct CPageData;
struct CRadiusStyle;
struct CShadowStyle;
struct CStyleTable;
struct CTransformStyle;
namespace gfx {
class Bitmap;
}

class CStyleHandle {
public:
    // The size reported for a font whose size is unset.
    static constexpr int kDefaultFontSize = 12;

    CStyleHandle();
    CStyleHandle(const CStyleHandle&) = delete;
    CStyleHandle& operator=(const CStyleHandle&) = delete;

    // The background composed at the target's size as an image of the
    // view's drawing back-end; null without a picture, a view or a size.
    virtual std::unique_ptr<CD2DImageHolder> CreateSizedImage(CStyleTable* style, const gfx::Bitmap* picture);
    virtual const CFontStyle* GetFont();
    virtual const CStyleTable* GetStyleRecord();
    virtual const CBoxSides* GetPadding();
    virtual const CBoxSides* GetMargin();
    virtual const CBoxSides* GetPosition();
    // The effective font's family; its size in *size (12 when unset).
    virtual std::wstring GetFontNameSize(int* size);
    virtual const CFontStyle* GetParentFont();
    virtual std::wstring GetScript();
    virtual void SetFont(const CFontStyle* font);
    // After a font change: lays the text out again when the family or size
    // differs from the old ones, and repaints.
    virtual void ApplyFontChange(const std::wstring& oldName, int oldSize);
    // The background of the style record; a loaded picture passes to the
    // project's image map when the background changes (the pointer is then
    // null), else it stays with the caller.
    virtual void SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded);
    virtual void SetBorder(const CBorderStyle* border);
    virtual void SetPadding(const CBoxSides* padding);
    virtual void SetMargin(const CBoxSides* margin);
    virtual bool IsPositioned();
    virtual void SetPosition(const CBoxSides* position);
    virtual void SetScript(const std::wstring& text);
    virtual const CShadowStyle* GetShadow();
    virtual void SetShadow(const CShadowStyle* shadow);
    virtual const CRadiusStyle* GetBorderRadius();
    virtual void SetBorderRadius(const CRadiusStyle* radius);
    // Whether the target takes a transition time with its transform.
    virtual int GetTransformOption();
    virtual const CTransformStyle* GetTransform();
    virtual void SetTransform(const CTransformStyle* transform);
    virtual ~CStyleHandle();

    // Binds the handle to a page view and the element it styles (null for
    // every target but an element); without a view it stays unbound.
    void BindPage(CElemeBaseAttrModel* element, CPageView* view);
    CPageView* GetView() const { return view_; }
    // Whether the last change that writes the project file failed to write it.
    bool SaveFailed() const { return saveFailed_; }
    CElemeBaseAttrModel* GetElement() const { return element_; }

protected:
    // Copies the background of `update` into `target`; when its fields
    // differ, the picture map, the view's composed image and the image key
    // follow: the old picture leaves the project's map unless another box
    // shows it, a loaded one joins it, the old composed image leaves the
    // view's cache and the record gets a new key and composed image.
    void CopyBackgroundAndImage(CStyleTable& target, const CStyleTable& update, std::unique_ptr<gfx::Bitmap>* loaded);
    // The create-copy-drop rule for a background and border: an all-unset
    // update resets them, and the record goes only when it holds no radius,
    // shadow or transform either.
    using BackgroundCopy = std::function<void(CStyleTable& target, const CStyleTable& update)>;
    static void ApplyBackgroundRule(std::unique_ptr<CStyleTable>& slot, const CStyleTable* update,
                                    const BackgroundCopy& copy);
    // Drops the composed background the record holds from the view's cache.
    void DropComposedImage(CStyleTable& style);
    // The size CreateSizedImage composes at.
    virtual void GetTargetSize(int* width, int* height);
    // The page's effective font as the canvas keeps it; null without one.
    const CFontStyle* GetPageFont() const;
    CWorkView* GetWorkView() const;
    CImageCache* GetImageCache() const;
    static bool IsBadPicture(const std::unique_ptr<gfx::Bitmap>* loaded);

    std::unique_ptr<CFontStyle> defaultFont_;
    CElemeBaseAttrModel* element_ = nullptr;
    CPageView* view_ = nullptr;
    CPageData* page_ = nullptr;
    bool saveFailed_ = false;
};
