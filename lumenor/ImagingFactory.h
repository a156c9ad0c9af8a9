/*
 * Declares the reference-counted factory for image decoders and format converters; a successful
 * call stores a new object whose single reference the caller must release.
 */
#pragma once
// Decoders over the host's codecs.
#include "lumenor/IWICImagingFactory.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class ImagingFactory : public RefCounted<IWICImagingFactory> {
public:
    bool CreateDecoderFromFilename(const char* path, IWICBitmapDecoder** decoder) override;
    bool CreateDecoderFromMemory(const std::uint8_t* data, std::size_t size, IWICBitmapDecoder** decoder) override;
    bool CreateFormatConverter(IWICFormatConverter** converter) override;
};

}
