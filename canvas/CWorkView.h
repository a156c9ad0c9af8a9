#pragma once
// The design canvas of one page: the page at a zoom factor on a grey working
// area larger than the window, scrolled by the overlay scroll bars and zoomed
// with Ctrl+wheel. A concrete canvas per drawing back-end paints the frame;
// this class draws the page into it, runs the layout queue after each frame,
// maps page rectangles to window repaints and exports the page as a picture.
#include <memory>
#include <string>

#include "canvas/CPageCanvas.h"
#include "canvas/CUWrokEventView.h"
#include "canvas/CViewSize.h"
#include "model/CFontStyle.h"
#include "model/CIntRect.h"

class CConfigColors;
struct CImageExportSettings;

namespace gfx {
class Bitmap;
}

class CWorkView : public CUWrokEventView {
public:
    static constexpr os::UINT kControlId = 101548;
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 400;
    static constexpr int kZoomStep = 10;
    // Exports larger than this many pixels are refused (nothing is written).
    static constexpr long long kMaxExportPixels = 64LL * 1024 * 1024;
    // The grey of the working area around the page.
    static constexpr os::COLORREF kWorkAreaColour = os::RGB(207, 207, 207);

    CWorkView();
    ~CWorkView() override;

    CPageData* GetPageData() override;
    CElementList* GetMasterElements() override;
    CElementList* GetElements() override;

    // Creates the window, sizes it to the rectangle and binds the page view
    // (when one is given); the creation result, positive on success.
    int CreateView(os::CWnd* parent, const os::RECT& rect, std::unique_ptr<CPageView> view) override;
    void BindPageView(std::unique_ptr<CPageView> view);
    // Binds page view, selection, history and painter to the loaded page.
    void AttachPage();
    // The loaded page is attached: the canvas paints from now on.
    void ReloadPage(int ignored);
    // Without a window (a build-all run): puts the page's content holders
    // in the places of the master's containers, as ReloadPage does.
    void AttachMasterContent();
    // Recomputes the page font and the page's background style.
    void SyncMasterAndFont();

    virtual void InvalidatePage();
    // rect: page units with the scroll offset (divided by the zoom) taken off.
    virtual void InvalidatePageRect(const CIntRect& rect);
    virtual void InvalidateSelection(int dx, int dy);
    virtual void CreateRenderTarget() {}
    virtual void ResizeRenderTarget(int width, int height) {}
    // Renders the page into <folder>/<fileName>.<extension>; false (and
    // nothing written) for a page without elements or a refused size.
    virtual bool ExportPageImage(const CImageExportSettings& options, const std::wstring& extension);
    // The after-paint step: runs the layout queue; back-ends paint first.
    virtual void PaintView();

    // Draws the page, the pending object, the overlays and the editor.
    void DrawPage(int width, int height, bool withOverlays);
    // Renders the area of the page at 100 % into an image saved at path
    // (format from its extension); null when the page has no elements or
    // the area is refused.
    std::unique_ptr<gfx::Bitmap> RenderToImage(const CIntRect& area, bool withOverlays, bool transparent,
                                               const std::wstring& path);

    void UpdateExtents(bool fit);
    void UpdateScrollBars(int width, int height);
    void ApplyDeferredScroll();
    // After the page's zoom percent changed.
    void ApplyZoom();
    // Sets the zoom percent (clamped) and applies it when it changed.
    void SetZoomPercent(int percent);
    void Redraw();

    const CFontStyle& GetPageFont() const { return pageFont_; }
    void SetPageFont(const CFontStyle& font) { pageFont_ = font; }
    CIntRect GetPageRect() const { return pageRect_; }
    const CIntRect* GetPageOrigin() const { return &pageRect_; }
    os::SIZE GetExtent() const { return {extentWidth_, extentHeight_}; }
    os::POINT GetScroll() const { return {scrollX_, scrollY_}; }
    os::POINT GetScrollInPageUnits() const;
    CPageCanvas& GetPainter() { return painter_; }
    float GetZoomFactor() const;
    bool IsPaintReady() const { return paintEnabled_ != 0 && pageReady_ != 0; }

protected:
    void OnPaint() override;
    void OnSize(int width, int height) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    // The back-end's memory or target frame; the base runs the queue.
    void DrawFrame(int width, int height);
    // Gives the renderer to the painter and every draw object of the page.
    void HandDrawToObjects(BaseDraw* draw);

    CPageCanvas painter_;
    int paintEnabled_ = 1;
    int pageReady_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int extentWidth_ = 0;
    int extentHeight_ = 0;
    CFontStyle pageFont_;
    CIntRect pageRect_;
    CViewSize clientSize_;
    const CConfigColors* look_ = nullptr;

private:
    void OnScrollPosition(bool vertical, int position);
    void NotifyScrollOrigin();
};
