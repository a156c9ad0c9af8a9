/*
 * Holds a picture as tightly packed 4-byte pixels and copies them out row by row. Initialize pulls
 * the pixels from another source through that source's GetSize and CopyPixels; a width of zero
 * marks an image not filled yet.
 */
#include "lumenor/DecodedImage.h"

#include <cstring>

namespace lumenor {

bool DecodedImage::GetSize(std::uint32_t* width, std::uint32_t* height) const
{
    if (width_ == 0)
        return false;
    if (width)
        *width = width_;
    if (height)
        *height = height_;
    return true;
}

bool DecodedImage::CopyPixels(std::uint32_t stride, std::uint32_t bufferSize, std::uint8_t* buffer) const
{
    const std::uint32_t row = width_ * 4;
    // The last row needs no padding: width 2, height 3 and stride 12 need 12 * 2 + 8 = 32 bytes.
    if (width_ == 0 || !buffer || stride < row || std::uint64_t(stride) * (height_ - 1) + row > bufferSize)
        return false;
    for (std::uint32_t y = 0; y < height_; ++y)
        std::memcpy(buffer + std::size_t(y) * stride, pixels_.data() + std::size_t(y) * row, row);
    return true;
}

bool DecodedImage::Initialize(IWICBitmapSource* source)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!source || !source->GetSize(&width, &height))
        return false;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    if (!source->CopyPixels(width * 4, std::uint32_t(pixels.size()), pixels.data()))
        return false;
    if (!source->IsPremultiplied()) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
            const unsigned a = pixels[i + 3];
            for (int c = 0; c < 3; ++c)
                pixels[i + c] = std::uint8_t((pixels[i + c] * a + 127) / 255);
        }
    }
    // Members change only after both source calls succeed, so a failure keeps the earlier image.
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    premultiplied_ = true;
    return true;
}

}
