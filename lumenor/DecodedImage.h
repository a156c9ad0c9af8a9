/*
 * Declares an image that serves both as a pixel source and as a converter: it is either built
 * around finished pixels or default-constructed and then filled by Initialize.
 */
#pragma once
// Pixels of a decoded frame or of a conversion, BGRA, straight or
// premultiplied.
#include "lumenor/IWICFormatConverter.h"
#include "lumenor/RefCounted.h"

#include <vector>

namespace lumenor {

class DecodedImage : public RefCounted<IWICFormatConverter> {
public:
    DecodedImage() = default;
    // pixels must hold width * height * 4 bytes without row padding, because CopyPixels steps
    // through them by that row length.
    DecodedImage(std::vector<std::uint8_t> pixels, std::uint32_t width, std::uint32_t height, bool premultiplied)
        : pixels_(std::move(pixels)), width_(width), height_(height), premultiplied_(premultiplied)
    {
    }

    bool GetSize(std::uint32_t* width, std::uint32_t* height) const override;
    bool IsPremultiplied() const override { return premultiplied_; }
    bool CopyPixels(std::uint32_t stride, std::uint32_t bufferSize, std::uint8_t* buffer) const override;
    // Takes the source's pixels, premultiplied.
    bool Initialize(IWICBitmapSource* source) override;

private:
    std::vector<std::uint8_t> pixels_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool premultiplied_ = false;
};

}
