#pragma once
// Premultiplied BGRA pixels owned by the bitmap.
#include "lumenor/ID2D1Bitmap.h"
#include "lumenor/PixelCanvas.h"
#include "lumenor/RefCounted.h"

#include <vector>

namespace lumenor {

class Bitmap : public RefCounted<ID2D1Bitmap> {
public:
    // pixels may be null (transparent); alphaIgnored stores every alpha as 255.
    Bitmap(d2d::SizeU size, const void* pixels, std::uint32_t stride, bool alphaIgnored);

    d2d::SizeU GetPixelSize() const override { return size_; }
    d2d::SizeF GetSize() const override { return {float(size_.width), float(size_.height)}; }
    bool CopyFromRenderTarget(const d2d::PointF* destPoint, ID2D1RenderTarget* target,
                              const d2d::RectF* sourceRect) override;

    ImageView View() const
    {
        return {pixels_.data(), int(size_.width), int(size_.height), int(size_.width * 4), opaque_};
    }

private:
    bool EveryAlphaFull() const;
    void CopyRows(const std::uint8_t* source, std::uint32_t stride, int sourceX, int sourceY, int destX, int destY,
                  int width, int height);

    d2d::SizeU size_;
    bool alphaIgnored_;
    std::vector<std::uint8_t> pixels_;
    // Every alpha is 255: drawn at full opacity, its rows are copied.
    bool opaque_ = false;
};

}
