#pragma once
// The drawing interface of the canvas, the draw objects, the grid control
// and the animation time panel. A back-end (GDIDraw, DirectDraw) implements
// the virtual operations; callers use only this interface and the value
// records. Coordinates are float device pixels of the target; callers apply
// the zoom first. The virtual operations keep their slot order.
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawLineStyle.h"
#include "canvas/draw/CDrawPen.h"
#include "canvas/draw/CDrawPoints.h"
#include "canvas/draw/CShapedText.h"
#include "canvas/draw/CTextLine.h"
#include "canvas/draw/CTextSize.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CFontStyle;
struct CStyleTable;
struct CTransformStyle;

class BaseDraw {
public:
    BaseDraw();
    BaseDraw(const BaseDraw&) = delete;
    BaseDraw& operator=(const BaseDraw&) = delete;

    virtual ~BaseDraw();
    // Added to integer coordinates so 1-pixel lines come out crisp.
    virtual float GetPixelOffset() { return 0.0f; }
    virtual bool HasSnapshot() = 0;
    virtual void TakeSnapshot(int width, int height) = 0;
    virtual void ReleaseSnapshot() = 0;
    virtual void DrawSnapshot(int width, int height, int x, int y) = 0;
    // Never null; not IsValid when the file is missing or unreadable.
    virtual std::unique_ptr<CD2DImageHolder> LoadImageFile(const std::wstring& path) = 0;
    virtual std::unique_ptr<CD2DImageHolder> ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool discardSource) = 0;
    virtual void SetSmoothing(bool on) {}
    virtual bool SupportsPartialRedraw() { return true; }
    // Appends the lines of the text wrapped at maxWidth; returns the block size.
    virtual CTextSize MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text, const std::wstring& cacheKey,
        int maxWidth, CFontStyle* font, int& lineHeight, int textAlign) = 0;
    virtual bool MeasureTextCeil(const std::wstring& text, CFontStyle* font, int size[2], bool useCache);
    virtual bool MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache) = 0;
    virtual int GetTextHeightPadding() { return 0; }
    virtual void SetDC(gfx::DC* target) { target_ = target; }
    virtual void BeginScene() = 0;
    virtual void DrawFilledRect(int left, int top, int right, int bottom) = 0;
    virtual void DrawLine(CDrawPen* pen, float x1, float y1, float x2, float y2) = 0;
    virtual void DrawDashedLine(float x1, float y1, float x2, float y2, CDrawLineStyle* style) = 0;
    virtual void DrawRect(CDrawPen* pen, float x, float y, float width, float height) = 0;
    virtual void DrawRectDashStyle(CDrawLineStyle* style, float x, float y, float width, float height) = 0;
    virtual void DrawRectDashArray(CDrawPen* pen, float x, float y, float width, float height) = 0;
    virtual void FillRect(CDrawBrush* brush, float x, float y, float width, float height) = 0;
    virtual void PrepareBrush(CDrawBrush* brush) = 0;
    virtual void PreparePen(CDrawPen* pen) = 0;
    virtual void DrawText(CDrawBrush* brush, const std::wstring& text, float x, float y, float width, float height,
        CFontStyle* font, int alignment, float scale) = 0;
    virtual void FillEllipse(CDrawBrush* brush, float x, float y, float width, float height) = 0;
    virtual void DrawEllipse(CDrawPen* pen, float x, float y, float width, float height) = 0;
    virtual void FillPolygon(CDrawBrush* brush, CDrawPoints* points) = 0;
    virtual void AllocPoints(CDrawPoints* points, unsigned count) = 0;
    virtual void SetPoint(CDrawPoints* points, int index, float x, float y) = 0;
    virtual void DrawBorderSide(int side, CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
        float offsetX, float offsetY) = 0;
    virtual void DrawRoundedBox(CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height, float offsetX,
        float offsetY) = 0;
    virtual void FillRoundedBox(CStyleTable* style, CDrawBrush* brush, float x, float y, float width, float height,
        float offsetX, float offsetY) = 0;
    // The image's top-left part of the destination's size, unscaled.
    virtual void DrawImage(CD2DImageHolder* image, float left, float top, float right, float bottom, float opacity) = 0;
    // The image's top-left part of the source's size scaled into the
    // destination; the source's left and top are not used.
    virtual void DrawImageAlpha(CD2DImageHolder* image, float left, float top, float right, float bottom, float sourceLeft,
        float sourceTop, float sourceRight, float sourceBottom, float opacity) = 0;
    // Resolves the transform origin against the box, then SetElementTransform.
    virtual void ApplyStyleTransform(float x, float y, float width, float height, CTransformStyle* transform);
    // Replaces the transform: skew, scale, rotation about (x + offsetX,
    // y + offsetY), then the translation; until the next BeginScene.
    virtual void SetElementTransform(float x, float y, float offsetX, float offsetY, CTransformStyle* transform) = 0;

    // The text of one line shaped for the font at the scale in a box of the
    // size, to be drawn by DrawShapedText as DrawText would draw it there;
    // null when the back-end keeps no shaped text.
    virtual std::unique_ptr<CShapedText> ShapeText(const std::wstring& text, CFontStyle* font, float scale, float width,
        float height)
    {
        return nullptr;
    }
    // Draws text that this back-end shaped and that fits (CShapedText::Fits)
    // with its box's top-left at (x, y).
    virtual void DrawShapedText(CDrawBrush* brush, CShapedText& shaped, float x, float y, int alignment) {}
    // The height MeasureWrappedText gives every line of text in the font:
    // the measured height of a blank, truncated. False when the font
    // cannot be measured.
    virtual bool MeasureLineHeight(CFontStyle* font, int& lineHeight);

    // What shaped text of this back-end is known by: no two back-ends of a
    // process share it.
    std::uint64_t GetSerial() const { return serial_; }
    // On: every frame is drawn as it was before frames kept anything: text
    // shaped again (ShapeText gives nothing), shapes filled and stroked
    // afresh. The reference the canvas benchmark measures the kept frame
    // against.
    void SetReferenceFrame(bool on) { referenceFrame_ = on; }
    bool DrawsReferenceFrame() const { return referenceFrame_; }

    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }
    void SetHighQuality(bool on) { highQuality_ = on; }
    bool IsHighQuality() const { return highQuality_; }
    // The dashed design outline pen, from the overlay settings' line-style
    // bytes and dash code; width 1.
    void SetStylePen(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int dash);
    CDrawPen* GetStylePen() const { return stylePen_.get(); }
    gfx::DC* GetDC() const { return target_; }

protected:
    // The shared wrapping algorithm; the back-ends differ only in how the
    // measured height becomes the line height (MeasureLineHeight).
    CTextSize WrapText(std::vector<CTextLine>& lines, const std::wstring& text, int maxWidth, CFontStyle* font,
        int& lineHeight, int textAlign);

    gfx::DC* target_ = nullptr;
    float scale_ = 1.0f;
    bool highQuality_ = false;

private:
    std::unique_ptr<CDrawPen> stylePen_;
    std::uint64_t serial_;
    bool referenceFrame_ = false;
};
