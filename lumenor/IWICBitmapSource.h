#pragma once
#include "lumenor/LumenorUnknown.h"

#include <cstdint>

// Decoded or converted pixels, 4 bytes a pixel in BGRA order.
class IWICBitmapSource : public LumenorUnknown {
public:
    virtual bool GetSize(std::uint32_t* width, std::uint32_t* height) const = 0;
    virtual bool IsPremultiplied() const = 0;
    // Copies all rows into buffer, stride bytes apart.
    virtual bool CopyPixels(std::uint32_t stride, std::uint32_t bufferSize, std::uint8_t* buffer) const = 0;
};
