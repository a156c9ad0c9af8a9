#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/draw/CDrawColor.h"
#include "canvas/draw/CTextLine.h"

#include "model/CBoxSides.h"
#include "model/CElementDraw.h"
#include "model/CHandleRect.h"
#include "store/CConfigColors.h"

class BaseDraw;
class CD2DImageHolder;
class CDrawBrush;
class CDrawPen;
class CImageCache;
class CElemeBaseAttrModel;
class CPageView;
struct CElemeOutline;

// The canvas object of one element: the model's draw object (its box, text,
// style and fonts) with the canvas's text layout, pictures and painting.
// Pictures are shared with the project's image store.
class CPageDraw : public CElementDraw {
public:
    std::vector<CTextLine> lines;
    // The overlay options of the settings; null draws with their defaults.
    const CConfigColors* options = nullptr;
    // The page's image store, which composes background pictures on demand.
    CImageCache* imageCache = nullptr;
    // The page view whose canvas made this draw object.
    CPageView* pageView = nullptr;
    std::shared_ptr<CD2DImageHolder> shadowImage;
    BaseDraw* draw = nullptr;

    using HandleRects = std::array<CHandleRect, 9>;

    CPageDraw() = default;
    explicit CPageDraw(const CConfigColors* overlayOptions) : options(overlayOptions) {}

    // Every draw object of a canvas is a CPageDraw; the canvas reads the
    // element's through here.
    static CPageDraw* Of(CElementDraw* draw) { return static_cast<CPageDraw*>(draw); }
    static CPageDraw* Of(const CElemeBaseAttrModel& element);

    CPageSide* GetPage() const override;
    // Whether the page this object draws belongs to a build-all run; an
    // object without a view asks the application.
    bool InBuildRun() const;

    // The base paints only its own selection frame, when asked to.
    virtual void Paint();
    void SetShadowImage(std::shared_ptr<CD2DImageHolder> image) override { shadowImage = std::move(image); }

    void InvalidateTextLayout() override;
    void SetDraw(BaseDraw* drawing);
    void LayoutText(int maxWidth, bool drawText) override;
    bool HasTextLayout() const override { return !lines.empty(); }
    float GetTextBlockHeight() const override;
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    // The colour with its alpha faded by the element's opacity.
    CDrawColor MakeColor(const CColorRGBA& color) const;
    // Sets the pen from MakeColor, width and dash, and prepares it.
    void MakePen(CDrawPen* pen, const CColorRGBA& color, float penWidth, int dash) const;
    // The design outline shows when the settings switch it on and the
    // element draws default borders.
    void UpdateOutlineFlag(int defaultBorderMark);
    const CConfigColors& GetOptions() const;

    // --- The selected element's frame, handles and overlays --------------------
    // Writes the nine handle rectangles (window pixels); the rotated form
    // follows the element's transformed corners.
    void PaintHandles(HandleRects& rects, const CElemeOutline* outline);
    // The children's bounding box relative to the box, in page units.
    void PaintChildOverflow(int left, int top, int right, int bottom);
    void PaintBoxOverlays(const CBoxSides& margins, const CBoxSides* position, bool positioned);
    void PaintPaddingOverlay(const CBoxSides* paddingSides);
    // The rendered box shadow around the box.
    void PaintShadow();

private:
    // Draws the laid-out lines from the text origin in window pixels.
    void DrawLines(float tx, float ty, float available);
    // One line with its box's top-left at (left, top).
    void DrawLine(CTextLine& line, CDrawBrush& brush, float left, float top);
    void PaintRotatedHandles(HandleRects& rects, const CElemeOutline& outline);
    void PaintMarginOverlay(const CBoxSides& margins);
    void PaintPositionOverlay(const CBoxSides& margins, const CBoxSides& position);
};
