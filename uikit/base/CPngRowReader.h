#pragma once
// A PNG read one row at a time, for a caller that keeps only part of a
// large picture and need not hold the whole of it. Each row comes as
// straight-alpha 0xAARRGGBB words, as gfx::PngCodec gives whole pictures:
// palettes, grey and transparency are expanded, 16-bit samples cut to 8,
// and no gamma is applied. Interlaced pictures are refused: their rows are
// whole only once the last pass is read.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class CPngRowReader {
public:
    CPngRowReader(const std::uint8_t* data, std::size_t size);
    ~CPngRowReader();
    CPngRowReader(const CPngRowReader&) = delete;
    CPngRowReader& operator=(const CPngRowReader&) = delete;

    // False when the data starts with no readable, non-interlaced PNG header.
    bool IsValid() const { return width_ > 0 && height_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Whether the picture has an alpha channel or a transparent colour.
    bool HasAlpha() const { return hasAlpha_; }
    // The next row from the top, valid until the next call; null past the
    // last row and from the first damaged one on.
    const std::uint32_t* NextRow();

private:
    struct Source {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::size_t offset = 0;
    };

    static void ReadBytes(png_structp png, png_bytep out, png_size_t length);
    static void IgnoreWarning(png_structp png, png_const_charp message);
    bool ReadHeader();
    bool ReadRow();
    void Close();

    Source source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    bool hasAlpha_ = false;
    std::vector<std::uint32_t> row_;
};
