#pragma once
#include "lumenor/IWICBitmapDecoder.h"
#include "lumenor/IWICFormatConverter.h"
#include "lumenor/LumenorUnknown.h"

#include <cstddef>
#include <cstdint>

class IWICImagingFactory : public LumenorUnknown {
public:
    // path: UTF-8. False when the file is missing or cannot be decoded.
    virtual bool CreateDecoderFromFilename(const char* path, IWICBitmapDecoder** decoder) = 0;
    virtual bool CreateDecoderFromMemory(const std::uint8_t* data, std::size_t size, IWICBitmapDecoder** decoder) = 0;
    virtual bool CreateFormatConverter(IWICFormatConverter** converter) = 0;
};
