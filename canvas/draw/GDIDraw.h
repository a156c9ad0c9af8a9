#pragma once
// The GDI+-shaped back-end of the drawing interface, over a gfx device
// context: the owner paints into a memory DC, hands it over with SetDC and
// copies the result to the window.
#include "canvas/draw/BaseDraw.h"
#include "platform/gfx/Graphics.h"

#include <memory>

class GDIDraw : public BaseDraw {
public:
    // The project's default font size, used for negative font sizes.
    static constexpr float kDefaultFontSize = 12.0f;

    GDIDraw() = default;
    ~GDIDraw() override;

    bool HasSnapshot() override { return snapshot_ != nullptr; }
    void TakeSnapshot(int width, int height) override;
    void ReleaseSnapshot() override;
    void DrawSnapshot(int width, int height, int x, int y) override;
    std::unique_ptr<CD2DImageHolder> LoadImageFile(const std::wstring& path) override;
    std::unique_ptr<CD2DImageHolder> ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool discardSource) override;
    void SetSmoothing(bool on) override;
    CTextSize MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text, const std::wstring& cacheKey,
        int maxWidth, CFontStyle* font, int& lineHeight, int textAlign) override;
    bool MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache) override;
    void SetDC(gfx::DC* target) override;
    void BeginScene() override;
    void DrawFilledRect(int left, int top, int right, int bottom) override;
    void DrawLine(CDrawPen* pen, float x1, float y1, float x2, float y2) override;
    void DrawDashedLine(float x1, float y1, float x2, float y2, CDrawLineStyle* style) override;
    void DrawRect(CDrawPen* pen, float x, float y, float width, float height) override;
    void DrawRectDashStyle(CDrawLineStyle* style, float x, float y, float width, float height) override;
    void DrawRectDashArray(CDrawPen* pen, float x, float y, float width, float height) override;
    void FillRect(CDrawBrush* brush, float x, float y, float width, float height) override;
    void PrepareBrush(CDrawBrush* brush) override;
    void PreparePen(CDrawPen* pen) override;
    void DrawText(CDrawBrush* brush, const std::wstring& text, float x, float y, float width, float height, CFontStyle* font,
        int alignment, float scale) override;
    std::unique_ptr<CShapedText> ShapeText(const std::wstring& text, CFontStyle* font, float scale, float width,
        float height) override;
    void DrawShapedText(CDrawBrush* brush, CShapedText& shaped, float x, float y, int alignment) override;
    void FillEllipse(CDrawBrush* brush, float x, float y, float width, float height) override;
    void DrawEllipse(CDrawPen* pen, float x, float y, float width, float height) override;
    void FillPolygon(CDrawBrush* brush, CDrawPoints* points) override;
    void AllocPoints(CDrawPoints* points, unsigned count) override;
    void SetPoint(CDrawPoints* points, int index, float x, float y) override;
    void DrawBorderSide(int side, CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
        float offsetX, float offsetY) override;
    void DrawRoundedBox(CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height, float offsetX,
        float offsetY) override;
    void FillRoundedBox(CStyleTable* style, CDrawBrush* brush, float x, float y, float width, float height, float offsetX,
        float offsetY) override;
    void DrawImage(CD2DImageHolder* image, float left, float top, float right, float bottom, float opacity) override;
    void DrawImageAlpha(CD2DImageHolder* image, float left, float top, float right, float bottom, float sourceLeft,
        float sourceTop, float sourceRight, float sourceBottom, float opacity) override;
    void SetElementTransform(float x, float y, float offsetX, float offsetY, CTransformStyle* transform) override;

    // The graphics object of the current scene (null before the first BeginScene).
    gfx::Graphics* GetGraphics() const { return graphics_.get(); }

private:
    // The rounded outline of the box, through the outliner (which caches it in the style record).
    void BuildRoundedBox(gfx::GraphicsPath& path, CStyleTable* style, float x, float y, float width, float height,
        float offsetX, float offsetY) const;

    std::unique_ptr<gfx::Graphics> graphics_;
    // Kept across scenes: the rounded boxes of a page repeat their shapes
    // frame after frame.
    gfx::ShapeMaskCache masks_;
    std::unique_ptr<gfx::Bitmap> snapshot_;
};
