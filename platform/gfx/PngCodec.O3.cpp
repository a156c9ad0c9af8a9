#include "platform/gfx/PngCodec.h"

#include "platform/gfx/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <png.h>

namespace gfx {
namespace {

// Deflate shrinks data at most 1032 to 1: a 258-byte match costs at least a
// one-bit length code and a one-bit distance code.
constexpr uint64_t kMostDeflateRatio = 1032;

uint64_t U32(const uint8_t* p)
{
    return (uint64_t(p[0]) << 24) | (uint64_t(p[1]) << 16) | (uint64_t(p[2]) << 8) | p[3];
}

// The bytes of image data the file holds, over all its IDAT chunks.
uint64_t ImageDataBytes(const uint8_t* data, size_t size)
{
    uint64_t total = 0;
    for (uint64_t at = 8; at + 8 <= size;) {
        const uint64_t length = U32(data + at);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            total += std::min<uint64_t>(length, size - at - 8);
        at += 12 + length;
    }
    return total;
}

// Whether the image data can hold the rows the header declares, however well
// compressed: a cut-off or forged file is refused before its bitmap is
// allocated. libpng has checked the header, which comes first.
bool DataHoldsTheRows(const uint8_t* data, size_t size, uint64_t width, uint64_t height)
{
    const uint8_t depth = data[24];
    const uint8_t colorType = data[25];
    const uint64_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    const uint64_t rowBytes = (width * channels * depth + 7) / 8;
    return rowBytes * height <= ImageDataBytes(data, size) * kMostDeflateRatio;
}

}

bool PngCodec::IsPng(const uint8_t* data, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

Bitmap PngCodec::Decode(const uint8_t* data, size_t size, int64_t maxPixels)
{
    if (!IsPng(data, size))
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return {};
    if (!PictureLimits::Allows(image.width, image.height, maxPixels)
        || !DataHoldsTheRows(data, size, image.width, image.height)) {
        png_image_free(&image);
        return {};
    }
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // BGRA bytes in memory are 0xAARRGGBB words on this little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    // The decoder writes every row, so the pixels need not be cleared first.
    Bitmap bitmap =
        Bitmap::Unfilled(int(image.width), int(image.height), hasAlpha ? PixelFormat::Argb32 : PixelFormat::Rgb24);
    if (!bitmap.IsValid() || !png_image_finish_read(&image, nullptr, bitmap.Row(0), int(image.width) * 4, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return bitmap;
}

std::vector<uint8_t> PngCodec::Encode(const Bitmap& bitmap)
{
    if (!bitmap.IsValid())
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.Width());
    image.height = png_uint_32(bitmap.Height());
    bool alpha = bitmap.Format() == PixelFormat::Argb32;
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> rows;
    const void* buffer = bitmap.Row(0);
    int stride = bitmap.Width() * 4;
    if (!alpha) {
        stride = bitmap.Width() * 3;
        rows.resize(size_t(stride) * bitmap.Height());
        uint8_t* out = rows.data();
        for (int y = 0; y < bitmap.Height(); ++y) {
            const uint32_t* row = bitmap.Row(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                *out++ = uint8_t(row[x]);
                *out++ = uint8_t(row[x] >> 8);
                *out++ = uint8_t(row[x] >> 16);
            }
        }
        buffer = rows.data();
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, buffer, stride, nullptr))
        return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, buffer, stride, nullptr))
        return {};
    out.resize(size);
    return out;
}

}
