/*
 * Serialises a Bitmap into one vector holding a complete bitmap file. Encode appends in file order
 * through Put16 and Put32, low byte first, so the order of the calls is the file's layout. Sizes
 * are worked out beforehand because the headers that state them come first.
 */
#include "platform/gfx/BmpWriter.h"

namespace gfx {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}

std::vector<uint8_t> BmpWriter::Encode(const Bitmap& bitmap)
{
    if (!bitmap.IsValid())
        return {};
    const bool alpha = bitmap.Format() == PixelFormat::Argb32;
    const uint32_t headerSize = alpha ? 108 : 40;
    const uint32_t bits = alpha ? 32 : 24;
    const uint32_t stride = ((uint32_t(bitmap.Width()) * bits + 31) / 32) * 4;
    const uint64_t imageSize = uint64_t(stride) * uint32_t(bitmap.Height());
    const uint32_t offset = 14 + headerSize;
    // The file size is stored in 32 bits, so a larger picture gives an empty vector.
    if (imageSize + offset > 0xFFFFFFFFu)
        return {};
    std::vector<uint8_t> out;
    out.reserve(size_t(offset + imageSize));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(offset + imageSize));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, headerSize);
    Put32(out, uint32_t(bitmap.Width()));
    Put32(out, uint32_t(bitmap.Height()));
    Put16(out, 1);
    Put16(out, bits);
    // 3 announces the bit-field masks written below; 0 is uncompressed.
    Put32(out, alpha ? 3 : 0);
    Put32(out, uint32_t(imageSize));
    Put32(out, 3780); // 96 DPI in pixels per metre
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    if (alpha) {
        Put32(out, 0x00FF0000u);
        Put32(out, 0x0000FF00u);
        Put32(out, 0x000000FFu);
        Put32(out, 0xFF000000u);
        Put32(out, 0x73524742u); // 'sRGB'
        // These zeros complete the 108-byte header: 40 + 16 for masks + 4 + 48.
        out.insert(out.end(), 36 + 12, 0);
    }
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const uint32_t* row = bitmap.Row(y);
        size_t start = out.size();
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (alpha) {
                Put32(out, row[x]);
            } else {
                out.push_back(uint8_t(row[x]));
                out.push_back(uint8_t(row[x] >> 8));
                out.push_back(uint8_t(row[x] >> 16));
            }
        }
        // Pads the row to its stride: 3 pixels at 24 bits write 9 bytes and gain 3. Rows with
        // alpha already fit.
        out.resize(start + stride, 0);
    }
    return out;
}

}
