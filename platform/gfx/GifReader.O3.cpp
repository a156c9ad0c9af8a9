/*
 * Decodes the first image of an in-memory GIF into a Bitmap the size of the logical screen. Decode
 * walks the records in order, remembering the transparent index from graphics control extensions
 * until an image descriptor arrives. It then checks the dimensions against the pixel limit and the
 * remaining data before allocating, and ReadFrame paints the lines. Any failure gives an empty
 * Bitmap, so a partly decoded frame is never returned.
 */
#include "platform/gfx/GifReader.h"

#include "platform/gfx/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace gfx {
namespace {

// One LZW code names at most 4096 pixels and takes up to 12 bits once the
// table is that full (a smaller table has shorter strings and codes in
// step), so a byte of image data paints at most 4096 / 1.5 pixels.
constexpr int64_t kMostPixelsPerByte = 2731;

// The bytes are borrowed and must outlive the decoder. offset never exceeds size, so the
// subtractions from size cannot wrap.
struct MemoryInput {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    // Near the end fewer bytes are handed over than asked for: with 10 left, a request for 255
    // returns 10, which giflib treats as a read error when it needed more. A negative length
    // counts as 0.
    size_t count = std::min(size_t(std::max(length, 0)), input->size - input->offset);
    std::memcpy(buffer, input->data + input->offset, count);
    input->offset += count;
    return int(count);
}

// Whether the data still to be read could paint that many pixels.
bool DataCanPaint(const MemoryInput& input, int64_t pixels)
{
    // With 100 bytes left the bound is 273100 pixels, so a 500 x 500 image passes and a 600 x 600
    // one does not.
    return pixels <= int64_t(input.size - input.offset) * kMostPixelsPerByte;
}

class GifFile {
public:
    // DGifOpen returns null when the header cannot be read, so Get must be checked before use.
    // giflib keeps the input pointer for later reads, which is why the input has to outlive this
    // object.
    explicit GifFile(MemoryInput* input) : gif_(DGifOpen(input, ReadFromMemory, nullptr)) {}
    ~GifFile()
    {
        if (gif_)
            DGifCloseFile(gif_, nullptr);
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
    GifFileType* operator->() const { return gif_; }
    GifFileType* Get() const { return gif_; }

private:
    GifFileType* gif_;
};

// Transparent colour index from a graphics control extension, or -1.
int TransparentIndex(GifFileType* gif, const GifByteType* extension)
{
    GraphicsControlBlock block;
    // The first byte is the block's length, and a graphics control block has exactly 4 bytes of
    // data after it. giflib itself sets the index to -1 when the block declares no transparency.
    if (extension && extension[0] == 4 && DGifExtensionToGCB(4, extension + 1, &block) == GIF_OK)
        return block.TransparentColor;
    return -1;
}

bool ReadFrame(GifFileType* gif, int transparent, Bitmap& bitmap)
{
    const GifImageDesc& desc = gif->Image;
    // A frame's own colour table takes the place of the global one; both may be absent.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (desc.Width <= 0 || desc.Height <= 0 || int64_t(desc.Width) * desc.Height > Bitmap::kMaxPixels)
        return false;
    std::vector<GifPixelType> line(size_t(desc.Width));
    std::vector<int> rows;
    // Interlaced lines are stored in four passes. For a height of 10 the order is 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9.
    if (desc.Interlace) {
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
                rows.push_back(y);
        }
    } else {
        for (int y = 0; y < desc.Height; ++y)
            rows.push_back(y);
    }
    for (int frameY : rows) {
        // Lines are read even when they fall outside the bitmap, because the compressed data is
        // one continuous stream and later lines follow from earlier ones.
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
            return false;
        int y = desc.Top + frameY;
        if (y < 0 || y >= bitmap.Height())
            continue;
        uint32_t* row = bitmap.Row(y);
        for (int frameX = 0; frameX < desc.Width; ++frameX) {
            int x = desc.Left + frameX;
            int index = line[size_t(frameX)];
            // Skipped pixels keep what the new bitmap held.
            if (x < 0 || x >= bitmap.Width() || index == transparent)
                continue;
            // An index without a colour table entry is painted opaque black rather than read past
            // the table.
            if (!map || index >= map->ColorCount) {
                row[x] = 0xFF000000u;
                continue;
            }
            const GifColorType& c = map->Colors[index];
            row[x] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
        }
    }
    return true;
}

}

bool GifReader::IsGif(const uint8_t* data, size_t size)
{
    return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

Bitmap GifReader::Decode(const uint8_t* data, size_t size, int64_t maxPixels)
{
    if (!IsGif(data, size))
        return {};
    // Declared before gif so that it is destroyed after it.
    MemoryInput input{data, size, 0};
    GifFile gif(&input);
    if (!gif.Get())
        return {};
    int transparent = -1;
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif.Get(), &record) != GIF_OK)
            return {};
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.Get(), &code, &extension) != GIF_OK)
                return {};
            if (code == GRAPHICS_EXT_FUNC_CODE)
                transparent = TransparentIndex(gif.Get(), extension);
            // The remaining sub-blocks must be read through before the next record can be found; a
            // null pointer marks the end.
            while (extension) {
                if (DGifGetExtensionNext(gif.Get(), &extension) != GIF_OK)
                    return {};
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.Get()) != GIF_OK)
                return {};
            const GifImageDesc& desc = gif->Image;
            // A screen size of 0 is replaced by the frame's far edge: a frame 40 wide at left 10
            // gives a width of 50.
            int width = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
            int height = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
            // An opaque format is used only when the frame reaches all four edges and has no
            // transparent index, since otherwise some pixels may stay unpainted. A 50 x 50 frame
            // on a 100 x 100 screen therefore gets an alpha channel.
            bool covers = desc.Left <= 0 && desc.Top <= 0 && desc.Left + desc.Width >= width && desc.Top + desc.Height >= height;
            bool alpha = transparent >= 0 || !covers;
            // Neither the frame nor the screen it is placed on may cost more
            // than the image data could paint.
            if (!PictureLimits::Allows(width, height, maxPixels)
                || !DataCanPaint(input, int64_t(desc.Width) * desc.Height) || !DataCanPaint(input, int64_t(width) * height))
                return {};
            Bitmap bitmap(width, height, alpha ? PixelFormat::Argb32 : PixelFormat::Rgb24);
            if (!bitmap.IsValid() || !ReadFrame(gif.Get(), transparent, bitmap))
                return {};
            return bitmap;
        }
    } while (record != TERMINATE_RECORD_TYPE);
    // The terminator came before any image, so there is nothing to show.
    return {};
}

}
