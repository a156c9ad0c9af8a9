#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/draw/CDrawColor.h"
#include "canvas/draw/CTextLine.h"

#include "canvas/CViewSize.h"
#include "model/CBoxSides.h"
#include "model/CFontStyle.h"
#include "model/CHandleRect.h"
#include "model/CIntRect.h"
#include "model/CStyleTable.h"
#include "store/CConfigColors.h"

class BaseDraw;
class CD2DImageHolder;
class CDrawBrush;
class CDrawPen;
class CImageCache;
class CPageView;
struct CElemeOutline;

// The canvas object of one element: its box in page units, mapped to window
// pixels for the current zoom and scroll position, with the element's text,
// style and fonts. The element owns the draw object. The style table and the
// own font stay owned by the element; the element binds them here whenever
// it replaces them. Pictures are shared with the project's image store.
class CPageDraw {
public:
    float x = 0.0f;  // page units, absolute on the page
    float y = 0.0f;
    float offsetX = 0.0f;  // relative to the parent's box
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::uint8_t shown = 0;
    const CIntRect* origin = nullptr;  // page rectangle in window pixels
    const CViewSize* viewSize = nullptr;
    std::int32_t kind = 0;
    std::uint8_t selected = 1;
    std::uint8_t creationMark = 1;
    std::wstring projectFolder;
    std::int32_t paintOwnHandles = 0;
    std::int32_t inputType = 1;
    std::int32_t scrollX = 0;  // window pixels
    std::int32_t scrollY = 0;
    std::int32_t fontKeySize = -1;
    std::wstring fontKeyFace;
    std::int32_t textOffset = 0;
    std::vector<CTextLine> lines;
    float contentWidth = 0.0f;
    std::int32_t editing = 0;  // edited in place: editing commands are blocked
    std::int32_t naturalContent = 0;
    float lineHeight = 0.0f;
    CFontStyle font;  // the resolved font the text is drawn with
    CStyleTable* styleTable = nullptr;
    CFontStyle* ownFont = nullptr;  // null: inherited
    std::wstring text;
    std::array<float, 4> borderInsets{};
    float zoom = 1.0f;
    // The overlay options of the settings; null draws with their defaults.
    const CConfigColors* options = nullptr;
    // The page's image store, which composes background pictures on demand.
    CImageCache* imageCache = nullptr;
    // The page view whose canvas made this draw object.
    CPageView* pageView = nullptr;
    // Whether the page this object draws belongs to a build-all run; an
    // object without a view asks the application.
    bool InBuildRun() const;
    float innerHeight = 0.0f;
    std::int32_t autoText = 1;
    std::int32_t zoomPercent = 100;
    const CBoxSides* padding = nullptr;
    std::shared_ptr<CD2DImageHolder> shadowImage;
    BaseDraw* draw = nullptr;
    float pixelOffset = 0.0f;
    std::int32_t outlineOn = 0;
    std::int32_t anchorX = 0;
    std::int32_t anchorY = 0;
    float alignedAtZoom = 1.0f;
    std::array<float, 4> strokeInsets{};
    // Set once the element's transformed outline has been mapped to the
    // window at the current zoom and scroll position.
    std::int32_t outlineMapped = 0;

    using HandleRects = std::array<CHandleRect, 9>;

    CPageDraw() = default;
    explicit CPageDraw(const CConfigColors* overlayOptions) : options(overlayOptions) {}
    CPageDraw(const CPageDraw&) = delete;
    CPageDraw& operator=(const CPageDraw&) = delete;
    virtual ~CPageDraw() = default;

    // Sizes the box from its corner to a window point (creation previews).
    virtual void SizeToPoint(int windowX, int windowY);
    virtual bool IsSelectable() const { return true; }
    // The base paints only its own selection frame, when asked to.
    virtual void Paint();
    virtual void OnImagesReset() {}
    virtual void SetImage(std::shared_ptr<CD2DImageHolder> image) {}

    float ToScreenX(float pageX) const;
    float ToScreenY(float pageY) const;
    float GetScreenLeft() const { return ToScreenX(x); }
    float GetScreenTop() const { return ToScreenY(y); }
    float GetScreenRight() const { return ToScreenX(x + width); }
    float GetScreenBottom() const { return ToScreenY(y + height); }
    float GetScreenWidth() const;
    float GetScreenHeight() const;

    int GetLeft() const { return static_cast<int>(x); }
    int GetTop() const { return static_cast<int>(y); }
    int GetRight() const { return static_cast<int>(x + width); }
    int GetBottom() const { return static_cast<int>(y + height); }
    void SetBounds(int left, int top, int right, int bottom);
    void SetTop(float top) { y = top; }
    void GrowWidth(float delta) { width += delta; }
    void GrowHeight(float delta) { height += delta; }

    void SetZoomPercent(int percent);
    float GetZoom() const { return zoom; }
    void SetScroll(int scrollXPixels, int scrollYPixels);
    void SetOrigin(const CIntRect* pageRect) { origin = pageRect; }
    void SetPadding(const CBoxSides* block) { padding = block; }
    void SetShadowImage(std::shared_ptr<CD2DImageHolder> image) { shadowImage = std::move(image); }
    void Show() { shown = 1; }
    void Hide() { shown = 0; }
    void SaveAnchor();
    // Normalises a creation preview dragged from the anchor by (w, h).
    void ResizeFromAnchor(int w, int h);

    CStyleTable* GetStyleTable() const { return styleTable; }
    void SetStyleTable(CStyleTable* style) { styleTable = style; }
    CFontStyle* GetFontStyle() const { return ownFont; }
    void SetFontStyle(CFontStyle* fontStyle) { ownFont = fontStyle; }
    CFontStyle* GetFont() { return &font; }
    void StoreFont(const CFontStyle& resolved) { font = resolved; }
    void CopyFontTo(CFontStyle& out) const { out = font; }

    void SetText(const std::wstring& newText);
    std::wstring GetText() const { return text; }
    // Drops the laid-out text so that the next paint lays it out again.
    void InvalidateTextLayout();
    float GetContentWidth() const { return contentWidth; }
    void SetDraw(BaseDraw* drawing);
    // Breaks the text into lines for the maximum width (the box's own width
    // when 0) with the element's padding and font.
    void LayoutText(int maxWidth, bool drawText);
    bool HasTextLayout() const { return !lines.empty(); }
    // The laid-out text extent of the last LayoutText.
    float GetTextHeight() const { return contentWidth; }
    virtual float GetTextBlockHeight() const;
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    // The resolved font's opacity in percent, or scaled to 0..255.
    int GetOpacity(bool asPercent) const;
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

protected:
    // Half away from zero, as window positions snap away from zoom 100 %.
    static float RoundAway(float value);

private:
    // Draws the laid-out lines from the text origin in window pixels.
    void DrawLines(float tx, float ty, float available);
    // One line with its box's top-left at (left, top).
    void DrawLine(CTextLine& line, CDrawBrush& brush, float left, float top);
    void PaintRotatedHandles(HandleRects& rects, const CElemeOutline& outline);
    void PaintMarginOverlay(const CBoxSides& margins);
    void PaintPositionOverlay(const CBoxSides& margins, const CBoxSides& position);
};
