#include "platform/gfx/PngCodec.h"
#include "uikit/base/CPngRowReader.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace png_row_reader_test {

constexpr int kWidth = 7;
constexpr int kHeight = 5;

// 8-bit samples of a small picture with every kind of alpha, in the layout
// of the given libpng format (one to four channels).
std::vector<std::uint8_t> Samples(png_uint_32 format)
{
    const int channels = int(PNG_IMAGE_SAMPLE_CHANNELS(format));
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t value[4] = {std::uint8_t(x * 37), std::uint8_t(y * 61), std::uint8_t(x * y * 13),
                                           std::uint8_t(x == 0 ? 0 : x == 1 ? 255 : 40 * y + 9)};
            if (channels <= 2) {
                samples.push_back(value[0]);
                if (channels == 2)
                    samples.push_back(value[3]);
            } else {
                samples.insert(samples.end(), value, value + channels);
            }
        }
    }
    return samples;
}

std::vector<std::uint8_t> Encode(png_uint_32 format, bool colourMap)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    std::vector<std::uint8_t> pixels = Samples(format);
    std::vector<std::uint8_t> map;
    if (colourMap) {
        // Each pixel its own palette entry, the samples moved into the map.
        map = pixels;
        image.colormap_entries = kWidth * kHeight;
        pixels.resize(kWidth * kHeight);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i);
        format |= PNG_FORMAT_FLAG_COLORMAP;
    }
    image.format = format;
    png_alloc_size_t size = 0;
    const int stride = colourMap ? kWidth : int(PNG_IMAGE_ROW_STRIDE(image));
    const void* colours = colourMap ? map.data() : nullptr;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), stride, colours))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, colours))
        return {};
    out.resize(size);
    return out;
}

struct FormatCase {
    const char* name;
    png_uint_32 format;
    bool colourMap;
    bool alpha;
};

const FormatCase kFormats[] = {
    {"grey", PNG_FORMAT_GRAY, false, false},
    {"grey with alpha", PNG_FORMAT_GA, false, true},
    {"RGB", PNG_FORMAT_RGB, false, false},
    {"RGBA", PNG_FORMAT_RGBA, false, true},
    {"palette", PNG_FORMAT_RGB, true, false},
    {"palette with transparency", PNG_FORMAT_RGBA, true, true},
};

// Row by row, every kind of PNG gives the pixels the whole-picture decoder
// gives, in the same word layout.
TEST(PngRowReader, RowsMatchTheWholePictureDecoderForEveryColourType)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file = Encode(c.format, c.colourMap);
        ASSERT_FALSE(file.empty());
        const gfx::Bitmap whole = gfx::PngCodec::Decode(file.data(), file.size());
        ASSERT_TRUE(whole.IsValid());
        CPngRowReader rows(file.data(), file.size());
        ASSERT_TRUE(rows.IsValid());
        EXPECT_EQ(rows.Width(), kWidth);
        EXPECT_EQ(rows.Height(), kHeight);
        EXPECT_EQ(rows.HasAlpha(), c.alpha);
        for (int y = 0; y < kHeight; ++y) {
            const std::uint32_t* row = rows.NextRow();
            ASSERT_NE(row, nullptr) << "row " << y;
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(row[x], whole.Row(y)[x]) << x << "," << y;
        }
        EXPECT_EQ(rows.NextRow(), nullptr);
    }
}

// Damaged data never crashes: no header gives no picture, and rows that
// are missing end the reading there.
TEST(PngRowReader, DamagedDataGivesNoPictureOrEndsAtTheFirstMissingRow)
{
    const std::vector<std::uint8_t> file = Encode(PNG_FORMAT_RGBA, false);
    ASSERT_FALSE(file.empty());
    for (std::size_t size : {std::size_t(0), std::size_t(7), std::size_t(20), std::size_t(40)})
        EXPECT_FALSE(CPngRowReader(file.data(), size).IsValid()) << size;
    std::vector<std::uint8_t> text(file.size(), 'x');
    EXPECT_FALSE(CPngRowReader(text.data(), text.size()).IsValid());

    // The header whole, the pixel data cut off before its end.
    CPngRowReader cut(file.data(), file.size() - 20);
    ASSERT_TRUE(cut.IsValid());
    int rowsRead = 0;
    while (cut.NextRow())
        ++rowsRead;
    EXPECT_LT(rowsRead, kHeight);
    EXPECT_EQ(cut.NextRow(), nullptr);
}

}
