/*
 * Turns the bytes of a Windows bitmap into a Bitmap. Both ways in lead to DecodeInfo, which parses
 * the header, validates it, reads the palette, checks that the bytes left can hold the picture,
 * and only then allocates and fills the pixels. That order matters: DecodeRows indexes its input
 * without bounds checks and relies on the earlier steps, while DecodeRle checks its data as it
 * goes. A refused picture comes back as an empty Bitmap.
 */
#include "platform/gfx/BmpReader.h"

#include "platform/gfx/PictureLimits.h"

#include <algorithm>
#include <vector>

namespace gfx {
namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One two-byte run paints at most 255 pixels, so run-length data can describe
// at most about 128 pixels per byte; a header asking for more is damaged (a
// few bytes must not become hundreds of megabytes of skipped background).
constexpr int64_t kRlePixelsPerByte = 128;

uint32_t U16(const uint8_t* p)
{
    // Built byte by byte, low byte first, so the data needs no alignment and the host's byte order
    // does not matter.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

uint32_t U32(const uint8_t* p)
{
    return U16(p) | (U16(p + 2) << 16);
}

// One channel of a bit-field pixel scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m = 0) : mask(m)
    {
        // A zero mask must leave here, since the loop below would never meet a set bit.
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        // The mask shifted down is also the channel's largest value: 0x7C00 gives shift 10 and max
        // 31.
        max = mask >> shift;
    }
    // Adding max / 2 rounds to nearest: a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132. An
    // absent channel reads as 0.
    uint32_t Get(uint32_t pixel) const { return max ? (((pixel & mask) >> shift) * 255 + max / 2) / max : 0; }
};

struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = kRgb;
    uint32_t headerSize = 0;
    uint32_t colorsUsed = 0;
    bool core = false;
    Channel red, green, blue, alpha;
};

// Fills h and sets afterHeader to where the palette, or failing that the pixels, may start. Only
// the layout is checked here; ValidHeader judges the values.
bool ReadHeader(const uint8_t* dib, size_t size, Header& h, size_t& afterHeader)
{
    if (size < 12)
        return false;
    h.headerSize = U32(dib);
    // The 12-byte header has unsigned 16-bit dimensions and no compression field, so h keeps its
    // defaults of bottom-up and kRgb.
    if (h.headerSize == 12) {
        h.core = true;
        h.width = int(U16(dib + 4));
        h.height = int(U16(dib + 6));
        h.bits = int(U16(dib + 10));
        afterHeader = 12;
        return true;
    }
    // At least 40 bytes, all present, makes the fixed field reads below stay inside the data.
    if (h.headerSize < 40 || h.headerSize > size)
        return false;
    h.width = int32_t(U32(dib + 4));
    int32_t height = int32_t(U32(dib + 8));
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (height == INT32_MIN)
        return false;
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bits = int(U16(dib + 14));
    h.compression = U32(dib + 16);
    h.colorsUsed = U32(dib + 32);
    afterHeader = h.headerSize;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        size_t maskCount = h.compression == kAlphaBitFields ? 4 : 3;
        // The masks sit at offset 40 either way: inside a longer header, or right behind a 40-byte
        // one, in which case afterHeader must step over them.
        const uint8_t* masks = dib + 40;
        if (size < 40 + maskCount * 4 || (h.headerSize > 40 && h.headerSize < 52))
            return false;
        if (h.headerSize == 40)
            afterHeader = 40 + maskCount * 4;
        h.red = Channel(U32(masks));
        h.green = Channel(U32(masks + 4));
        h.blue = Channel(U32(masks + 8));
        if (maskCount == 4 || h.headerSize >= 56)
            h.alpha = Channel(U32(masks + 12));
    }
    return true;
}

bool ValidHeader(const Header& h, int64_t maxPixels)
{
    if (!PictureLimits::Allows(h.width, h.height, maxPixels))
        return false;
    // Run-length pictures must be bottom-up with the matching depth. Bit fields need all three
    // colour masks, while a missing alpha mask is allowed.
    switch (h.compression) {
    case kRgb:
        return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    case kRle8:
        return h.bits == 8 && !h.topDown;
    case kRle4:
        return h.bits == 4 && !h.topDown;
    case kBitFields:
    case kAlphaBitFields:
        return (h.bits == 16 || h.bits == 32) && h.red.mask && h.green.mask && h.blue.mask;
    default:
        return false;
    }
}

std::vector<uint32_t> ReadPalette(const uint8_t* dib, size_t size, const Header& h, size_t offset, size_t& end)
{
    std::vector<uint32_t> palette;
    // Deeper pictures use no palette here, so end stays at offset for them.
    end = offset;
    if (h.bits > 8)
        return palette;
    size_t entry = h.core ? 3 : 4;
    // A count of 0 means the full table for the depth, for example 16 entries at 4 bits.
    size_t count = h.colorsUsed ? std::min<size_t>(h.colorsUsed, 256) : (size_t(1) << h.bits);
    // Clips the count to whole entries present; the inner min keeps the subtraction from wrapping
    // when offset lies past the data.
    count = std::min(count, (size - std::min(size, offset)) / entry);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = dib + offset + i * entry;
        palette.push_back(0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]);
    }
    end = offset + count * entry;
    return palette;
}

uint32_t PaletteColor(const std::vector<uint32_t>& palette, uint32_t index)
{
    // Pixels may index past a short palette; those come out opaque black.
    return index < palette.size() ? palette[index] : 0xFF000000u;
}

uint32_t* TargetRow(Bitmap& bitmap, const Header& h, int fileRow)
{
    // With 10 rows stored bottom-up, file row 0 lands in bitmap row 9.
    return bitmap.Row(h.topDown ? fileRow : h.height - 1 - fileRow);
}

size_t RowStride(const Header& h)
{
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, which round up to 12 bytes.
    return ((size_t(h.width) * h.bits + 31) / 32) * 4;
}

// Whether the data after the palette can hold the picture the header
// declares, so a few bytes never allocate a large bitmap only to be refused.
bool PixelsFit(const Header& h, size_t left)
{
    if (h.compression == kRle4 || h.compression == kRle8)
        return int64_t(h.width) * h.height <= int64_t(left) * kRlePixelsPerByte;
    return RowStride(h) * size_t(h.height) <= left;
}

void DecodeRows(const uint8_t* pixels, const Header& h, const std::vector<uint32_t>& palette, Bitmap& bitmap)
{
    const size_t stride = RowStride(h);
    bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    // Uncompressed 16-bit pixels carry no masks and are read as 5-5-5, with the top bit ignored.
    Channel r16(0x7C00), g16(0x03E0), b16(0x001F);
    const Channel& red = fields ? h.red : r16;
    const Channel& green = fields ? h.green : g16;
    const Channel& blue = fields ? h.blue : b16;
    for (int y = 0; y < h.height; ++y) {
        const uint8_t* src = pixels + size_t(y) * stride;
        uint32_t* dst = TargetRow(bitmap, h, y);
        for (int x = 0; x < h.width; ++x) {
            uint32_t value;
            switch (h.bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
                value = PaletteColor(palette, (src[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                value = PaletteColor(palette, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
                break;
            case 8:
                value = PaletteColor(palette, src[x]);
                break;
            case 24: {
                const uint8_t* p = src + size_t(x) * 3;
                value = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                break;
            }
            case 32:
                // Without masks the fourth byte is ignored and alpha forced to 255; with masks,
                // 32-bit pixels share the path of 16-bit ones.
                if (!fields) {
                    value = 0xFF000000u | (U32(src + size_t(x) * 4) & 0x00FFFFFFu);
                    break;
                }
                [[fallthrough]];
            default: {
                uint32_t pixel = h.bits == 16 ? U16(src + size_t(x) * 2) : U32(src + size_t(x) * 4);
                uint32_t a = h.alpha.mask ? h.alpha.Get(pixel) : 255;
                value = (a << 24) | (red.Get(pixel) << 16) | (green.Get(pixel) << 8) | blue.Get(pixel);
                break;
            }
            }
            dst[x] = value;
        }
    }
}

// Run-length data: pixels not written stay at the first palette colour, as
// GDI+ shows skipped areas.
bool DecodeRle(const uint8_t* data, size_t size, const Header& h, const std::vector<uint32_t>& palette, Bitmap& bitmap)
{
    bool four = h.compression == kRle4;
    uint32_t background = PaletteColor(palette, 0);
    for (int y = 0; y < h.height; ++y)
        std::fill(bitmap.Row(y), bitmap.Row(y) + h.width, background);
    int x = 0;
    int y = 0;
    size_t i = 0;
    // Moves x on even when nothing is painted, so a run past the right edge is clipped rather than
    // wrapped to the next row.
    auto put = [&](uint32_t index) {
        if (x < h.width && y < h.height)
            TargetRow(bitmap, h, y)[x] = PaletteColor(palette, index);
        ++x;
    };
    // Commands are byte pairs. Data that stops without an end marker still counts as a picture,
    // with the rest left as background.
    while (i + 1 < size) {
        uint8_t count = data[i];
        uint8_t value = data[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of value, high half first: count 5 with 0x12
            // paints 1, 2, 1, 2, 1.
            for (int n = 0; n < count; ++n)
                put(four ? ((n & 1) ? (value & 0xF) : (value >> 4)) : value);
            continue;
        }
        // A zero count is an escape: 0 ends the row, 1 ends the picture, 2 moves the position by
        // the next two bytes, and larger values announce that many literal pixels.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (i + 1 >= size)
                return false;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (i + bytes > size)
                return false;
            for (int n = 0; n < value; ++n)
                put(four ? ((n & 1) ? (data[i + size_t(n) / 2] & 0xF) : (data[i + size_t(n) / 2] >> 4)) : data[i + size_t(n)]);
            // Literal data is padded to an even length: 5 pixels at 4 bits use 3 bytes, and 4 are
            // skipped.
            i += (bytes + 1) & ~size_t(1);
        }
        if (y >= h.height)
            return true;
    }
    return true;
}

}

bool BmpReader::IsBmp(const uint8_t* data, size_t size)
{
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

Bitmap BmpReader::Decode(const uint8_t* data, size_t size, int64_t maxPixels)
{
    if (!IsBmp(data, size) || size < 14 + 12)
        return {};
    uint32_t pixelOffset = U32(data + 10);
    if (pixelOffset < 14 || pixelOffset > size)
        return {};
    // The offset counts from the file's start, so it is rebased to the info header. An offset of
    // exactly 14 becomes 0, which DecodeInfo takes as not given.
    return DecodeInfo(data + 14, size - 14, pixelOffset - 14, maxPixels);
}

Bitmap BmpReader::DecodeDib(const uint8_t* data, size_t size)
{
    return DecodeInfo(data, size, 0, Bitmap::kMaxPixels);
}

Bitmap BmpReader::DecodeInfo(const uint8_t* dib, size_t dibSize, size_t pixelOffset, int64_t maxPixels)
{
    Header h;
    size_t afterHeader = 0;
    if (!ReadHeader(dib, dibSize, h, afterHeader) || !ValidHeader(h, maxPixels))
        return {};
    size_t afterPalette = afterHeader;
    std::vector<uint32_t> palette = ReadPalette(dib, dibSize, h, afterHeader, afterPalette);
    if (h.bits <= 8 && palette.empty())
        return {};
    // An offset of 0 or one pointing into the header is replaced by the end of the palette.
    if (pixelOffset == 0 || pixelOffset < afterHeader)
        pixelOffset = afterPalette;
    // Must precede the unsigned subtraction below, which would otherwise wrap.
    if (pixelOffset > dibSize)
        return {};
    const size_t left = dibSize - pixelOffset;
    if (!PixelsFit(h, left))
        return {};
    bool alpha = h.alpha.mask != 0;
    Bitmap bitmap(h.width, h.height, alpha ? PixelFormat::Argb32 : PixelFormat::Rgb24);
    if (!bitmap.IsValid())
        return {};
    const uint8_t* pixels = dib + pixelOffset;
    if (h.compression != kRle4 && h.compression != kRle8) {
        DecodeRows(pixels, h, palette, bitmap);
        return bitmap;
    }
    // The move is needed because Bitmap cannot be copied. A failed decode discards the rows
    // already painted.
    return DecodeRle(pixels, left, h, palette, bitmap) ? std::move(bitmap) : Bitmap();
}

}
