// The row blends, four pixels at a time and one at a time, against AGG's
// own per-pixel blends: covers under a solid colour against its solid
// spans, image pixels faded by an opacity against its colour spans after
// the image spans' fade. Tolerance: none; every byte must match, since the
// fast blends must paint what the spans they replace paint.
#include "lumenor/RowBlend.h"

#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace row_blend_test {

using Row = std::vector<std::uint8_t>;

struct CoverBlender {
    const char* name;
    void (*blend)(std::uint8_t*, const std::uint8_t*, int, lumenor::PremultipliedBgra);
};

struct PixelBlender {
    const char* name;
    void (*blend)(std::uint8_t*, const std::uint8_t*, int, unsigned);
};

const CoverBlender kCoverBlenders[] = {{"four at a time", lumenor::BlendCovers},
                                       {"one at a time", lumenor::BlendCoversPlain}};
const PixelBlender kPixelBlenders[] = {{"four at a time", lumenor::BlendPixels},
                                       {"one at a time", lumenor::BlendPixelsPlain}};

// Premultiplied colours: opaque, half and faint, light and dark, and none;
// last, channels above their alpha, where AGG's byte wraps.
const lumenor::PremultipliedBgra kColours[] = {
    {30, 160, 40, 255},   {255, 255, 255, 255}, {0, 0, 0, 255},       {60, 20, 100, 128},   {1, 2, 3, 3},
    {200, 200, 200, 200}, {0, 0, 0, 0},         {127, 0, 255, 255},   {255, 240, 200, 100},
};

// Premultiplied destinations: white, black, clear, half-transparent.
const lumenor::PremultipliedBgra kDestinations[] = {
    {255, 255, 255, 255}, {0, 0, 0, 255},       {0, 0, 0, 0},         {10, 90, 120, 128},   {1, 1, 1, 1},
    {77, 33, 200, 222},
};

// Opacity scales out of 256: none, nearly full, half, faint, nothing.
const unsigned kOpacityScales[] = {lumenor::kFullOpacityScale, 255, 128, 1, 0};

// A fixed sequence of bytes, so a failure repeats.
class Bytes {
public:
    std::uint8_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return std::uint8_t(state_ >> 24);
    }
    // count premultiplied BGRA pixels of any alpha.
    Row Pixels(int count)
    {
        Row row(std::size_t(count) * 4);
        for (std::size_t i = 0; i < row.size(); i += 4) {
            row[i + 3] = Next() % 4 == 0 ? 255 : Next();
            for (std::size_t c = 0; c < 3; ++c)
                row[i + c] = std::uint8_t(Next() % (row[i + 3] + 1));
        }
        return row;
    }

private:
    std::uint32_t state_ = 12345;
};

template <class Blend>
Row WithPixelFormat(Row pixels, Blend blend)
{
    const int width = int(pixels.size() / 4);
    agg::rendering_buffer buffer(pixels.data(), unsigned(width), 1, width * 4);
    agg::pixfmt_bgra32_pre format(buffer);
    blend(format);
    return pixels;
}

// The pixels from start after AGG's solid span of these covers.
Row AggCovers(const Row& pixels, int start, const std::uint8_t* covers, int count, lumenor::PremultipliedBgra c)
{
    return WithPixelFormat(pixels, [&](agg::pixfmt_bgra32_pre& format) {
        if (count > 0)
            format.blend_solid_hspan(start, 0, unsigned(count), agg::rgba8(c.r, c.g, c.b, c.a), covers);
    });
}

// The pixels from start after AGG's colour span of the image pixels, each
// channel faded as the image spans fade it.
Row AggPixels(const Row& pixels, int start, const std::uint8_t* from, int count, unsigned scale)
{
    std::vector<agg::rgba8> span;
    for (int i = 0; i < count; ++i, from += 4) {
        const auto fade = [scale](std::uint8_t v) {
            return scale < lumenor::kFullOpacityScale ? agg::int8u((v * scale) >> 8) : v;
        };
        span.emplace_back(fade(from[2]), fade(from[1]), fade(from[0]), fade(from[3]));
    }
    return WithPixelFormat(pixels, [&](agg::pixfmt_bgra32_pre& format) {
        if (count > 0)
            format.blend_color_hspan(start, 0, unsigned(count), span.data(), nullptr, agg::cover_full);
    });
}

Row Filled(int width, lumenor::PremultipliedBgra pixel)
{
    Row row;
    for (int i = 0; i < width; ++i)
        row.insert(row.end(), {pixel.b, pixel.g, pixel.r, pixel.a});
    return row;
}

// Every cover over every destination in every colour.
TEST(RowBlend, EveryCoverGivesAggsBytes)
{
    std::vector<std::uint8_t> covers(256);
    for (int i = 0; i < 256; ++i)
        covers[std::size_t(i)] = std::uint8_t(i);
    for (const CoverBlender& blender : kCoverBlenders) {
        for (const auto& colour : kColours) {
            for (const auto& destination : kDestinations) {
                SCOPED_TRACE(testing::Message() << blender.name << ", colour " << int(colour.b) << ' '
                                                << int(colour.g) << ' ' << int(colour.r) << ' ' << int(colour.a)
                                                << ", destination " << int(destination.b) << ' ' << int(destination.g)
                                                << ' ' << int(destination.r) << ' ' << int(destination.a));
                const Row before = Filled(256, destination);
                Row blended = before;
                blender.blend(blended.data(), covers.data(), 256, colour);
                EXPECT_EQ(blended, AggCovers(before, 0, covers.data(), 256, colour));
            }
        }
    }
}

// Image pixels of every alpha, some with colour bytes but no alpha, over
// varied pixels at every opacity.
TEST(RowBlend, EveryImagePixelAtEveryOpacityGivesAggsBytes)
{
    constexpr int kCount = 1024;
    Bytes bytes;
    Row image = bytes.Pixels(kCount);
    // Alpha-free pixels that still carry colour bytes leave their pixels.
    for (int i = 0; i < kCount; i += 7)
        image[std::size_t(i) * 4 + 3] = 0;
    const Row before = bytes.Pixels(kCount);
    for (const PixelBlender& blender : kPixelBlenders) {
        for (unsigned scale : kOpacityScales) {
            SCOPED_TRACE(testing::Message() << blender.name << ", opacity " << scale << " / 256");
            Row blended = before;
            blender.blend(blended.data(), image.data(), kCount, scale);
            EXPECT_EQ(blended, AggPixels(before, 0, image.data(), kCount, scale));
        }
    }
}

// Rows of every length up to a few groups of four, from every alignment:
// the tails are blended like the rest and nothing past the row changes.
TEST(RowBlend, RowsOfEveryLengthAndAlignmentBlendOnlyTheirPixels)
{
    constexpr int kLongest = 19;
    constexpr int kSpare = 4;
    constexpr unsigned kHalf = 128;
    Bytes bytes;
    for (int start = 0; start < 4; ++start) {
        for (int count = 0; count <= kLongest; ++count) {
            const int width = start + count + kSpare;
            const Row before = bytes.Pixels(width);
            const Row image = bytes.Pixels(width);
            Row covers(static_cast<std::size_t>(width));
            for (std::uint8_t& cover : covers)
                cover = bytes.Next() % 3 == 0 ? 255 : bytes.Next();
            const lumenor::PremultipliedBgra colour{image[0], image[1], image[2], image[3]};
            for (const CoverBlender& blender : kCoverBlenders) {
                SCOPED_TRACE(testing::Message() << "covers " << blender.name << ", start " << start << ", count "
                                                << count);
                Row blended = before;
                blender.blend(blended.data() + start * 4, covers.data() + start, count, colour);
                EXPECT_EQ(blended, AggCovers(before, start, covers.data() + start, count, colour));
            }
            for (const PixelBlender& blender : kPixelBlenders) {
                SCOPED_TRACE(testing::Message() << "pixels " << blender.name << ", start " << start << ", count "
                                                << count);
                Row blended = before;
                blender.blend(blended.data() + start * 4, image.data() + start * 4, count, kHalf);
                EXPECT_EQ(blended, AggPixels(before, start, image.data() + start * 4, count, kHalf));
            }
        }
    }
}

}
