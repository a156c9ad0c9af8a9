/*
 * Turns image files and byte buffers into decoder objects through the decode functions of the
 * attached host. Both decoder calls check the host and their arguments, then share TakeDecoded,
 * which copies the rows into memory the library owns and hands the host's buffer back. A decoder
 * holds one frame and gives out counted references to it.
 */
#include "lumenor/ImagingFactory.h"

#include "lumenor/DecodedImage.h"
#include "lumenor/Host.h"
#include "lumenor/ImageDecoder.h"

#include <cstring>

namespace lumenor {
namespace {

// Copies the host's pixels into a decoder and gives them back.
bool TakeDecoded(bool decoded, LumenorPixels& pixels, IWICBitmapDecoder** decoder)
{
    if (!decoded)
        return false;
    // The stride may exceed a row but not fall short of it: a 10 pixel wide image needs at least
    // 40. A negative stride is refused as well.
    const bool usable = pixels.data && pixels.width > 0 && pixels.height > 0 && pixels.stride >= pixels.width * 4;
    if (usable) {
        const std::size_t row = std::size_t(pixels.width) * 4;
        std::vector<std::uint8_t> copy(row * std::size_t(pixels.height));
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy(copy.data() + row * y, pixels.data + std::size_t(pixels.stride) * y, row);
        *decoder = new ImageDecoder(
            new DecodedImage(std::move(copy), std::uint32_t(pixels.width), std::uint32_t(pixels.height), false));
    }
    // Also reached for an unusable image, since a successful decode leaves a buffer to give back;
    // a failed one has already returned.
    GetHost()->releasePixels(&pixels);
    return usable;
}

}

bool ImageDecoder::GetFrame(unsigned index, IWICBitmapSource** frame)
{
    if (index != 0 || !frame)
        return false;
    // The caller gets a reference of its own, so the frame can outlive the decoder.
    frame_->AddRef();
    *frame = frame_;
    return true;
}

bool ImagingFactory::CreateDecoderFromFilename(const char* path, IWICBitmapDecoder** decoder)
{
    const LumenorHost* host = GetHost();
    if (!path || !decoder || !host || !host->decodeFile || !host->releasePixels)
        return false;
    LumenorPixels pixels{};
    return TakeDecoded(host->decodeFile(path, &pixels), pixels, decoder);
}

bool ImagingFactory::CreateDecoderFromMemory(const std::uint8_t* data, std::size_t size, IWICBitmapDecoder** decoder)
{
    const LumenorHost* host = GetHost();
    if (!data || !decoder || !host || !host->decodeMemory || !host->releasePixels)
        return false;
    LumenorPixels pixels{};
    return TakeDecoded(host->decodeMemory(data, size, &pixels), pixels, decoder);
}

bool ImagingFactory::CreateFormatConverter(IWICFormatConverter** converter)
{
    if (!converter)
        return false;
    *converter = new DecodedImage;
    return true;
}

}
