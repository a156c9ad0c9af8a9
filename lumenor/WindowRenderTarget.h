#pragma once
// The render target of a window: draws into its own pixels and presents
// them into the window's client area through the host at EndDraw.
#include "lumenor/ID2D1Factory.h"
#include "lumenor/ID2D1HwndRenderTarget.h"
#include "lumenor/GlyphKey.h"
#include "lumenor/PixelCanvas.h"
#include "lumenor/RefCounted.h"
#include "lumenor/ShapeKey.h"

#include <vector>

namespace lumenor {

class WindowRenderTarget : public RefCounted<ID2D1HwndRenderTarget> {
public:
    static constexpr std::size_t kKeptGlyphBytes = std::size_t(4) << 20;
    static constexpr std::size_t kKeptShapeBytes = std::size_t(16) << 20;

    WindowRenderTarget(ID2D1Factory* factory, void* hwnd, d2d::SizeU size);
    ~WindowRenderTarget() override;

    ID2D1Factory* GetFactory() override { return factory_; }
    bool CreateSolidColorBrush(const d2d::ColorF& color, ID2D1SolidColorBrush** brush) override;
    bool CreateBitmap(d2d::SizeU size, const void* pixels, std::uint32_t stride, bool alphaIgnored,
                      ID2D1Bitmap** bitmap) override;
    bool CreateBitmapFromWicBitmap(IWICBitmapSource* source, ID2D1Bitmap** bitmap) override;

    void BeginDraw() override { drawing_ = true; }
    bool EndDraw() override;
    void Clear(const d2d::ColorF& color) override { canvas_.Clear(color); }
    void PushAxisAlignedClip(const d2d::RectF& rect, d2d::AntialiasMode mode) override;
    void PopAxisAlignedClip() override;
    void SetTransform(const d2d::Matrix3x2F& transform) override { transform_ = transform; }
    d2d::Matrix3x2F GetTransform() const override { return transform_; }
    void SetDpi(float dpiX, float dpiY) override;
    void GetDpi(float* dpiX, float* dpiY) const override;
    d2d::SizeF GetSize() const override;
    d2d::SizeU GetPixelSize() const override;

    void DrawLine(d2d::PointF p0, d2d::PointF p1, ID2D1SolidColorBrush* brush, float width,
                  ID2D1StrokeStyle* style) override;
    void DrawRectangle(const d2d::RectF& rect, ID2D1SolidColorBrush* brush, float width, ID2D1StrokeStyle* style) override;
    void FillRectangle(const d2d::RectF& rect, ID2D1SolidColorBrush* brush) override;
    void DrawEllipse(d2d::PointF centre, float radiusX, float radiusY, ID2D1SolidColorBrush* brush, float width,
                     ID2D1StrokeStyle* style) override;
    void FillEllipse(d2d::PointF centre, float radiusX, float radiusY, ID2D1SolidColorBrush* brush) override;
    void DrawGeometry(ID2D1PathGeometry* geometry, ID2D1SolidColorBrush* brush, float width,
                      ID2D1StrokeStyle* style) override;
    void FillGeometry(ID2D1PathGeometry* geometry, ID2D1SolidColorBrush* brush) override;
    void DrawBitmap(ID2D1Bitmap* bitmap, const d2d::RectF& dest, float opacity, d2d::Interpolation mode,
                    const d2d::RectF* sourceRect) override;
    void DrawText(const char16_t* text, std::uint32_t length, IDWriteTextFormat* format, const d2d::RectF& rect,
                  ID2D1SolidColorBrush* brush, bool clip) override;
    void DrawTextLayout(d2d::PointF origin, IDWriteTextLayout* layout, ID2D1SolidColorBrush* brush,
                        bool clip) override;
    void KeepCoverage(bool on) override { keepCoverage_ = on; }
    const std::uint8_t* PixelData(std::uint32_t* stride) const override;

    bool Resize(d2d::SizeU size) override;
    void* GetHwnd() const override { return hwnd_; }

private:
    agg::trans_affine Affine() const;
    // The device pixel box of a user-space rectangle grown by `grow` on
    // every side when the transform only moves it and its edges fall on
    // pixel edges.
    bool DevicePixels(const d2d::RectF& rect, double grow, int box[4]) const;
    void Stroke(agg::path_storage& path, ID2D1SolidColorBrush* brush, float width, ID2D1StrokeStyle* style);
    void Fill(agg::path_storage& path, ID2D1SolidColorBrush* brush, bool evenOdd);
    // The path from its kept coverage, stroked when stroke is given; false
    // when it cannot be kept (a transform that does more than move it).
    bool PaintKept(agg::path_storage& path, const StrokeParams* stroke, bool evenOdd, const d2d::ColorF& color);
    GlyphCoverageCache* KeptGlyphs() { return keepCoverage_ ? &glyphs_ : nullptr; }
    // The device bounds of a user-space box.
    d2d::RectF DeviceBounds(const d2d::RectF& rect) const;
    // Clips one drawing call to the device bounds of a user-space box.
    void ClipToBox(const d2d::RectF& rect);

    ID2D1Factory* factory_;
    void* hwnd_;
    PixelCanvas canvas_;
    // The pushed clips, each already cut to the one below it.
    std::vector<PixelBox> clips_;
    d2d::Matrix3x2F transform_;
    float dpiX_ = 96;
    float dpiY_ = 96;
    bool drawing_ = false;
    bool keepCoverage_ = false;
    GlyphCoverageCache glyphs_{kKeptGlyphBytes};
    ShapeCoverageCache shapes_{kKeptShapeBytes};
    // The key of the last kept shape looked up, reused so a shape found
    // costs no allocation.
    ShapeKey shapeKey_;
};

}
