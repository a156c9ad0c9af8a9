/*
 * Declares the back-end that turns the drawing calls of BaseDraw into work on one Direct2D render
 * target. The loader comes with the constructor, while the target and stroke styles arrive later
 * through Attach, so Attach has to run before there is anything to draw on. Brushes, pens and
 * point lists are readied by PrepareBrush, PreparePen and AllocPoints before the calls that use
 * them. Text is drawn either in one step by DrawText or shaped once and drawn later by
 * DrawShapedText.
 */
#pragma once
// The Direct2D-shaped back-end of the drawing interface, over a render
// target of libLumenor that its surface or canvas attaches once. Text
// formats, images and matrices come through the process's loader.
#include "canvas/draw/BaseDraw.h"
#include "lumenor/D2DTypes.h"

#include <memory>

class CD2DLoader;
class CD2DStrokeStyleSet;
class ID2D1Bitmap;
class ID2D1RenderTarget;
class ID2D1SolidColorBrush;
class ID2D1StrokeStyle;

class DirectDraw : public BaseDraw {
public:
    // The application's default font size, used for negative font sizes.
    static constexpr float kDefaultFontSize = 12.0f;

    explicit DirectDraw(CD2DLoader* loader);
    ~DirectDraw() override;

    // Borrows the target and the stroke styles; makes the two fixed brushes.
    void Attach(ID2D1RenderTarget* target, CD2DStrokeStyleSet* strokeStyles);
    // Null until Attach has supplied a target.
    ID2D1RenderTarget* GetRenderTarget() const { return renderTarget_; }

    // In Direct2D whole coordinates lie on pixel edges, not centres. A line one unit wide at y =
    // 10 covers 9.5 to 10.5 and blurs over two rows; moved by 0.5 it covers 10 to 11 and fills
    // one.
    float GetPixelOffset() override { return 0.5f; }
    bool HasSnapshot() override { return snapshot_ != nullptr; }
    void TakeSnapshot(int width, int height) override;
    void ReleaseSnapshot() override;
    void DrawSnapshot(int width, int height, int x, int y) override;
    std::unique_ptr<CD2DImageHolder> LoadImageFile(const std::wstring& path) override;
    std::unique_ptr<CD2DImageHolder> ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool discardSource) override;
    CTextSize MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text, const std::wstring& cacheKey,
        int maxWidth, CFontStyle* font, int& lineHeight, int textAlign) override;
    // The array parameter is really a pointer, so the caller must supply room for two floats.
    bool MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache) override;
    int GetTextHeightPadding() override { return 2; }
    // The layout's height rounded up.
    bool MeasureLineHeight(CFontStyle* font, int& lineHeight) override;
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
    // Position and alignment are not asked for here; they come with DrawShapedText, so one shaped
    // line can be drawn at several places.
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
    // Takes the edges of the destination, unlike the rectangle calls above, which take a width and
    // a height.
    void DrawImage(CD2DImageHolder* image, float left, float top, float right, float bottom, float opacity) override;
    void DrawImageAlpha(CD2DImageHolder* image, float left, float top, float right, float bottom, float sourceLeft,
        float sourceTop, float sourceRight, float sourceBottom, float opacity) override;
    void SetElementTransform(float x, float y, float offsetX, float offsetY, CTransformStyle* transform) override;

    // The layouts of shaped lines this back-end made and draw objects keep.
    struct KeptLayouts;

private:
    ID2D1SolidColorBrush* MakeBrush(const CDrawColor& color) const;
    ID2D1StrokeStyle* StyleFor(int dash) const;
    std::unique_ptr<CD2DImageHolder> HolderFor(ID2D1Bitmap* bitmap, int width, int height) const;
    // The rounded outline as a geometry; null when it cannot be made.
    class ID2D1PathGeometry* RoundedGeometry(int side, CStyleTable* style, float x, float y, float width, float height,
        float offsetX, float offsetY) const;

    // Has no initializer, unlike the pointers below, so the constructor must set it.
    CD2DLoader* loader_;
    // Borrowed, so its owner must keep it alive for as long as this object draws.
    ID2D1RenderTarget* renderTarget_ = nullptr;
    CD2DStrokeStyleSet* strokeStyles_ = nullptr;
    // The two fixed brushes Attach makes. They are raw pointers, so destroying the members
    // releases nothing by itself.
    ID2D1SolidColorBrush* frameLine_ = nullptr;
    ID2D1SolidColorBrush* frameFill_ = nullptr;
    // HasSnapshot looks at this pointer alone, so it must go back to null whenever the bitmap is
    // released.
    ID2D1Bitmap* snapshot_ = nullptr;
    // A shared pointer can be held while KeptLayouts is merely declared, as it is here, and lets
    // the layouts outlive this object if another holder remains.
    std::shared_ptr<KeptLayouts> keptLayouts_;
};
