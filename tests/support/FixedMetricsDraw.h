/*
 * Stands in for a real renderer behind the BaseDraw interface. The drawing overrides have empty
 * bodies, so they may be called in any order and with any pointers, while the two measuring
 * methods and the two image loaders return usable results. The class has no data members, so no
 * call affects the result of a later one.
 */
#pragma once
// A drawing back-end for tests whose text measurements depend on nothing
// but the text: every character is half the font size wide (a full size for
// CJK characters) and a line is the font size plus 4 high. Drawing does
// nothing. Layout results are therefore the same on every machine.
#include "canvas/draw/BaseDraw.h"

namespace tavrotest {

class FixedMetricsDraw : public BaseDraw {
public:
    // Font size used by MeasureText when the font is null or carries no positive size.
    static constexpr int kDefaultFontSize = 12;

    // Stays false even after TakeSnapshot, because no snapshot is ever kept.
    bool HasSnapshot() override { return false; }
    void TakeSnapshot(int width, int height) override {}
    void ReleaseSnapshot() override {}
    void DrawSnapshot(int width, int height, int x, int y) override {}
    // The path is not opened: the result is a new default-constructed holder, never null, so a
    // test needs no image file on disk.
    std::unique_ptr<CD2DImageHolder> LoadImageFile(const std::wstring& path) override;
    // Takes ownership of the bitmap, which is destroyed by the time the call is over, whatever
    // discardSource says; the returned holder keeps nothing of it.
    std::unique_ptr<CD2DImageHolder> ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool discardSource) override;
    // The cache key has no influence here, so two calls with the same key and different text are
    // measured separately.
    CTextSize MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text, const std::wstring& cacheKey,
        int maxWidth, CFontStyle* font, int& lineHeight, int textAlign) override;
    // Writes the width to size[0] and the height to size[1] and returns true for any text; an
    // empty string is 0 wide but still one line high. useCache is ignored.
    bool MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache) override;
    void BeginScene() override {}
    void DrawFilledRect(int left, int top, int right, int bottom) override {}
    void DrawLine(CDrawPen* pen, float x1, float y1, float x2, float y2) override {}
    void DrawDashedLine(float x1, float y1, float x2, float y2, CDrawLineStyle* style) override {}
    void DrawRect(CDrawPen* pen, float x, float y, float width, float height) override {}
    void DrawRectDashStyle(CDrawLineStyle* style, float x, float y, float width, float height) override {}
    void DrawRectDashArray(CDrawPen* pen, float x, float y, float width, float height) override {}
    void FillRect(CDrawBrush* brush, float x, float y, float width, float height) override {}
    void PrepareBrush(CDrawBrush* brush) override {}
    void PreparePen(CDrawPen* pen) override {}
    void DrawText(CDrawBrush* brush, const std::wstring& text, float x, float y, float width, float height,
        CFontStyle* font, int alignment, float scale) override
    {
    }
    void FillEllipse(CDrawBrush* brush, float x, float y, float width, float height) override {}
    void DrawEllipse(CDrawPen* pen, float x, float y, float width, float height) override {}
    void FillPolygon(CDrawBrush* brush, CDrawPoints* points) override {}
    // Leaves the points as they were passed in. SetPoint and FillPolygon are empty too, so nothing
    // in this class reads the missing storage.
    void AllocPoints(CDrawPoints* points, unsigned count) override {}
    void SetPoint(CDrawPoints* points, int index, float x, float y) override {}
    void DrawBorderSide(int side, CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height,
        float offsetX, float offsetY) override
    {
    }
    void DrawRoundedBox(CStyleTable* style, CDrawPen* pen, float x, float y, float width, float height, float offsetX,
        float offsetY) override
    {
    }
    void FillRoundedBox(CStyleTable* style, CDrawBrush* brush, float x, float y, float width, float height,
        float offsetX, float offsetY) override
    {
    }
    void DrawImage(CD2DImageHolder* image, float left, float top, float right, float bottom, float opacity) override {}
    void DrawImageAlpha(CD2DImageHolder* image, float left, float top, float right, float bottom, float sourceLeft,
        float sourceTop, float sourceRight, float sourceBottom, float opacity) override
    {
    }
    void SetElementTransform(float x, float y, float offsetX, float offsetY, CTransformStyle* transform) override {}
};

}
