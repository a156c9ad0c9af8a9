#include "platform/gfx/JpegCodec.h"

#include "platform/gfx/PictureLimits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <jpeglib.h>

namespace gfx {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}

// Adobe writes CMYK inverted; the result is plain RGB.
uint32_t CmykToRgb(const uint8_t* p)
{
    uint32_t k = p[3];
    uint32_t r = p[0] * k / 255;
    uint32_t g = p[1] * k / 255;
    uint32_t b = p[2] * k / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Every 8x8 block of every component takes at least one bit of coded data
// (its DC difference, baseline and progressive alike), so data after the
// first scan header that cannot hold a bit a block is cut off or forged:
// libjpeg would fill the missing rows grey, at the full declared size.
bool DataHoldsTheBlocks(const jpeg_decompress_struct& info)
{
    uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks <= uint64_t(info.src->bytes_in_buffer) * 8;
}

// Each scan is a pass over every block of its components, so a file of
// thousands of tiny scans costs thousands of passes for a few bytes each.
// Encoders write a handful (libjpeg's progression: 6 for grey, 10 for
// colour); the finest spectral selection, a scan for each of a block's 64
// coefficients, takes 64 a component. No picture needs more passes than
// that, and the bound keeps a picture's cost within a small multiple of an
// ordinary progressive picture of its size.
constexpr size_t kMostScansAComponent = 64;

bool IsStandaloneMarker(uint8_t marker)
{
    // Start and end of image, restarts and TEM carry no length.
    return marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// The scans the decoder would read: start-of-scan markers before the end of
// the image, passing over marker segments by their lengths and over coded
// data, where 0xFF is followed by a stuffed 0, a restart or fill bytes.
size_t CountScans(const uint8_t* data, size_t size)
{
    size_t scans = 0;
    size_t i = 0;
    while (i + 1 < size) {
        const uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0xD9)
            break;
        if (marker == 0x00 || IsStandaloneMarker(marker)) {
            i += 2;
            continue;
        }
        if (marker == 0xDA)
            ++scans;
        if (i + 3 >= size)
            break;
        // A length below its own two bytes leaves the reader just past them.
        const size_t length = std::max<size_t>(size_t(data[i + 2]) << 8 | data[i + 3], 2);
        i += 2 + length;
    }
    return scans;
}

// Decodes into the bitmap; false on any error. Kept apart from the caller so
// no object with a destructor lives across the longjmp.
bool DecodeInto(const uint8_t* data, size_t size, int64_t maxPixels, Bitmap& bitmap)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    std::vector<uint8_t>* volatile cmykRow = nullptr;
    if (setjmp(errors.jump)) {
        delete cmykRow;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&info);
    if (!PictureLimits::Allows(info.output_width, info.output_height, maxPixels) || !DataHoldsTheBlocks(info) ||
        CountScans(data, size) > kMostScansAComponent * size_t(info.num_components)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    bitmap = Bitmap(int(info.output_width), int(info.output_height), PixelFormat::Rgb24);
    jpeg_start_decompress(&info);
    if (cmyk)
        cmykRow = new std::vector<uint8_t>(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        uint32_t* row = bitmap.Row(int(info.output_scanline));
        JSAMPROW target = cmyk ? cmykRow->data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) {
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                row[x] = CmykToRgb(cmykRow->data() + x * 4);
        }
    }
    delete cmykRow;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeInto(const Bitmap& bitmap, unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(bitmap.Width());
    info.image_height = JDIMENSION(bitmap.Height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JpegCodec::kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(bitmap.Row(int(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}

bool JpegCodec::IsJpeg(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Bitmap JpegCodec::Decode(const uint8_t* data, size_t size, int64_t maxPixels)
{
    Bitmap bitmap;
    if (!IsJpeg(data, size) || !DecodeInto(data, size, maxPixels, bitmap))
        return {};
    return bitmap;
}

std::vector<uint8_t> JpegCodec::Encode(const Bitmap& bitmap)
{
    if (!bitmap.IsValid())
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = EncodeInto(bitmap, &buffer, &size);
    std::vector<uint8_t> out;
    if (ok)
        out.assign(buffer, buffer + size);
    free(buffer);
    return out;
}

}
