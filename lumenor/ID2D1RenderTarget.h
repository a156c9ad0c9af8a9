#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/ID2D1Bitmap.h"
#include "lumenor/ID2D1PathGeometry.h"
#include "lumenor/ID2D1SolidColorBrush.h"
#include "lumenor/ID2D1StrokeStyle.h"
#include "lumenor/IDWriteTextFormat.h"
#include "lumenor/IDWriteTextLayout.h"
#include "lumenor/IWICBitmapSource.h"
#include "lumenor/LumenorUnknown.h"

#include <cstdint>

class ID2D1Factory;

// A drawing target: always anti-aliased, premultiplied BGRA pixels, device
// independent pixels equal to device pixels at 96 DPI.
class ID2D1RenderTarget : public LumenorUnknown {
public:
    virtual ID2D1Factory* GetFactory() = 0;
    virtual bool CreateSolidColorBrush(const d2d::ColorF& color, ID2D1SolidColorBrush** brush) = 0;
    // pixels: premultiplied BGRA rows, stride bytes apart, or null for a
    // transparent bitmap; alphaIgnored bitmaps draw opaque.
    virtual bool CreateBitmap(d2d::SizeU size, const void* pixels, std::uint32_t stride, bool alphaIgnored,
                              ID2D1Bitmap** bitmap) = 0;
    virtual bool CreateBitmapFromWicBitmap(IWICBitmapSource* source, ID2D1Bitmap** bitmap) = 0;

    virtual void BeginDraw() = 0;
    // Presents what was drawn (a window target) and reports success: false
    // when a clip pushed in the frame was not popped (the frame is still
    // presented and its clips are dropped). The pixels stay from frame to
    // frame, so a frame may repaint one clipped area and present.
    virtual bool EndDraw() = 0;
    // Sets every pixel inside the pushed clips (all of them without one).
    virtual void Clear(const d2d::ColorF& color) = 0;
    // Limits every drawing call, Clear included, to the rectangle (user
    // space, under the current transform) intersected with the clips pushed
    // before it, until the matching pop. A rotated or skewed transform
    // clips to the rectangle's device bounds. Both modes keep the device
    // pixels whose centres lie inside: the same pixels either way for a
    // rectangle on pixel edges, the only kind the program pushes.
    virtual void PushAxisAlignedClip(const d2d::RectF& rect, d2d::AntialiasMode mode) = 0;
    // Restores the clip of before the last push; nothing without one.
    virtual void PopAxisAlignedClip() = 0;
    virtual void SetTransform(const d2d::Matrix3x2F& transform) = 0;
    virtual d2d::Matrix3x2F GetTransform() const = 0;
    virtual void SetDpi(float dpiX, float dpiY) = 0;
    virtual void GetDpi(float* dpiX, float* dpiY) const = 0;
    virtual d2d::SizeF GetSize() const = 0;
    virtual d2d::SizeU GetPixelSize() const = 0;

    virtual void DrawLine(d2d::PointF p0, d2d::PointF p1, ID2D1SolidColorBrush* brush, float width,
                          ID2D1StrokeStyle* style) = 0;
    virtual void DrawRectangle(const d2d::RectF& rect, ID2D1SolidColorBrush* brush, float width,
                               ID2D1StrokeStyle* style) = 0;
    virtual void FillRectangle(const d2d::RectF& rect, ID2D1SolidColorBrush* brush) = 0;
    virtual void DrawEllipse(d2d::PointF centre, float radiusX, float radiusY, ID2D1SolidColorBrush* brush, float width,
                             ID2D1StrokeStyle* style) = 0;
    virtual void FillEllipse(d2d::PointF centre, float radiusX, float radiusY, ID2D1SolidColorBrush* brush) = 0;
    virtual void DrawGeometry(ID2D1PathGeometry* geometry, ID2D1SolidColorBrush* brush, float width,
                              ID2D1StrokeStyle* style) = 0;
    virtual void FillGeometry(ID2D1PathGeometry* geometry, ID2D1SolidColorBrush* brush) = 0;
    // A null sourceRect means the whole bitmap.
    virtual void DrawBitmap(ID2D1Bitmap* bitmap, const d2d::RectF& dest, float opacity, d2d::Interpolation mode,
                            const d2d::RectF* sourceRect) = 0;
    // One line of text in the rectangle, clipped to it when clip is set.
    virtual void DrawText(const char16_t* text, std::uint32_t length, IDWriteTextFormat* format, const d2d::RectF& rect,
                          ID2D1SolidColorBrush* brush, bool clip) = 0;
    // The layout with its box's top-left at origin, clipped to its box
    // (origin and the layout's maximum size) when clip is set.
    virtual void DrawTextLayout(d2d::PointF origin, IDWriteTextLayout* layout, ID2D1SolidColorBrush* brush,
                                bool clip) = 0;

    // On, the coverage of glyphs and of path geometries drawn under a
    // transform that only moves them is kept and composited again where the
    // same glyph or geometry falls at the same fraction of a pixel; off
    // (the default), every call fills and strokes afresh.
    virtual void KeepCoverage(bool on) = 0;

    // The pixels drawn so far: premultiplied BGRA rows of GetPixelSize().
    virtual const std::uint8_t* PixelData(std::uint32_t* stride) const = 0;
};
