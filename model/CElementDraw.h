#pragma once
// What the model knows of an element's draw object: its box in page units,
// mapped to window pixels for the current zoom and scroll position, with the
// element's text, style and fonts. The canvas derives its painting objects
// from this (CPageDraw); a page without a canvas (a build-all run) uses it as
// it is, with no text layout. The element owns the draw object. The style
// table and the own font stay owned by the element; the element binds them
// here whenever it replaces them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/CBoxSides.h"
#include "model/CFontStyle.h"
#include "model/CIntRect.h"
#include "model/CStyleTable.h"
#include "model/CViewSize.h"

class CD2DImageHolder;
class CPageSide;

class CElementDraw {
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
    float innerHeight = 0.0f;
    std::int32_t autoText = 1;
    std::int32_t zoomPercent = 100;
    const CBoxSides* padding = nullptr;
    float pixelOffset = 0.0f;
    std::int32_t outlineOn = 0;
    std::int32_t anchorX = 0;
    std::int32_t anchorY = 0;
    float alignedAtZoom = 1.0f;
    std::array<float, 4> strokeInsets{};
    // Set once the element's transformed outline has been mapped to the
    // window at the current zoom and scroll position.
    std::int32_t outlineMapped = 0;

    CElementDraw() = default;
    CElementDraw(const CElementDraw&) = delete;
    CElementDraw& operator=(const CElementDraw&) = delete;
    virtual ~CElementDraw() = default;

    // The page whose canvas (or build-all run) made this draw object; null
    // before one binds it.
    virtual CPageSide* GetPage() const { return nullptr; }

    // Sizes the box from its corner to a window point (creation previews).
    virtual void SizeToPoint(int windowX, int windowY);
    virtual bool IsSelectable() const { return true; }
    virtual void OnImagesReset() {}
    virtual void SetImage(std::shared_ptr<CD2DImageHolder> image) {}
    virtual void SetShadowImage(std::shared_ptr<CD2DImageHolder> image) {}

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
    virtual void InvalidateTextLayout() { contentWidth = 0.0f; }
    float GetContentWidth() const { return contentWidth; }
    // Breaks the text into lines for the maximum width (the box's own width
    // when 0) with the element's padding and font; a draw object without a
    // canvas lays out nothing.
    virtual void LayoutText(int maxWidth, bool drawText) {}
    virtual bool HasTextLayout() const { return false; }
    // The laid-out text extent of the last LayoutText.
    float GetTextHeight() const { return contentWidth; }
    virtual float GetTextBlockHeight() const { return 0.0f; }
    // The resolved font's opacity in percent, or scaled to 0..255.
    int GetOpacity(bool asPercent) const;

protected:
    // Half away from zero, as window positions snap away from zoom 100 %.
    static float RoundAway(float value);
};
