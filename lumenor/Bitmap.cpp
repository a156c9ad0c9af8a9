/*
 * Holds a tightly packed pixel buffer, filled at construction and later overwritten in part from a
 * render target. Both ways go through CopyRows, which forces alpha to 255 when alpha is ignored.
 * After either, opaque_ is worked out again so that View reports the current state.
 */
#include "lumenor/Bitmap.h"

#include "lumenor/ID2D1RenderTarget.h"

#include <algorithm>
#include <cstring>

namespace lumenor {

Bitmap::Bitmap(d2d::SizeU size, const void* pixels, std::uint32_t stride, bool alphaIgnored)
    : size_(size), alphaIgnored_(alphaIgnored), pixels_(std::size_t(size.width) * size.height * 4, 0)
{
    if (pixels)
        CopyRows(static_cast<const std::uint8_t*>(pixels), stride, 0, 0, 0, 0, int(size.width), int(size.height));
    else if (alphaIgnored_)
        for (std::size_t i = 3; i < pixels_.size(); i += 4)
            pixels_[i] = 255;
    // A buffer left transparent for want of source pixels is not opaque, so the scan is skipped.
    opaque_ = alphaIgnored_ || (pixels && EveryAlphaFull());
}

bool Bitmap::EveryAlphaFull() const
{
    for (std::size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255)
            return false;
    return true;
}

// Checks no bounds: callers must clip the rectangle to both buffers first. stride is the source's
// row length in bytes; destination rows are size_.width * 4 bytes.
void Bitmap::CopyRows(const std::uint8_t* source, std::uint32_t stride, int sourceX, int sourceY, int destX, int destY,
                      int width, int height)
{
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = pixels_.data() + (std::size_t(destY + row) * size_.width + destX) * 4;
        std::memcpy(out, source + std::size_t(sourceY + row) * stride + std::size_t(sourceX) * 4, std::size_t(width) * 4);
        if (alphaIgnored_)
            for (int x = 0; x < width; ++x)
                out[x * 4 + 3] = 255;
    }
}

bool Bitmap::CopyFromRenderTarget(const d2d::PointF* destPoint, ID2D1RenderTarget* target, const d2d::RectF* sourceRect)
{
    if (!target)
        return false;
    std::uint32_t stride = 0;
    const std::uint8_t* source = target->PixelData(&stride);
    const d2d::SizeU targetSize = target->GetPixelSize();
    if (!source)
        return false;
    int sx = 0, sy = 0, sw = int(targetSize.width), sh = int(targetSize.height);
    if (sourceRect) {
        // The left and top edges are clamped first, as they bound the right and bottom ones; an
        // inverted rectangle thus becomes empty. With a target 100 wide, edges 90 to 120 give sx
        // 90 and sw 10.
        sx = std::clamp(int(sourceRect->left), 0, sw);
        sy = std::clamp(int(sourceRect->top), 0, sh);
        sw = std::clamp(int(sourceRect->right), sx, sw) - sx;
        sh = std::clamp(int(sourceRect->bottom), sy, sh) - sy;
    }
    const int dx = destPoint ? std::max(int(destPoint->x), 0) : 0;
    const int dy = destPoint ? std::max(int(destPoint->y), 0) : 0;
    const int width = std::min(sw, int(size_.width) - dx);
    const int height = std::min(sh, int(size_.height) - dy);
    // Nothing left after clipping counts as success.
    if (width <= 0 || height <= 0)
        return true;
    CopyRows(source, stride, sx, sy, dx, dy, width, height);
    // Scans the whole bitmap, since pixels outside the copied area may still be translucent.
    opaque_ = alphaIgnored_ || EveryAlphaFull();
    return true;
}

}
