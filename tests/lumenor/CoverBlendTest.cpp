// Covers blended with a solid colour, four pixels at a time and one at a
// time, against the rasteriser's own per-pixel blend of solid spans.
// Tolerance: none; every byte must match, since kept masks composited
// through the fast blend must paint what a fresh fill paints.
#include "lumenor/CoverBlend.h"

#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cover_blend_test {

using Row = std::vector<std::uint8_t>;
using Blend = void (*)(std::uint8_t*, const std::uint8_t*, int, lumenor::PremultipliedBgra);

struct Blender {
    const char* name;
    Blend blend;
};

const Blender kBlenders[] = {{"four at a time", lumenor::BlendCovers}, {"one at a time", lumenor::BlendCoversPlain}};

// Premultiplied colours: opaque, half and faint, light and dark, and none;
// last, channels above their alpha, where the rasteriser's byte wraps.
const lumenor::PremultipliedBgra kColours[] = {
    {30, 160, 40, 255},   {255, 255, 255, 255}, {0, 0, 0, 255},       {60, 20, 100, 128},   {1, 2, 3, 3},
    {200, 200, 200, 200}, {0, 0, 0, 0},         {127, 0, 255, 255},   {255, 240, 200, 100},
};

// Premultiplied destinations: white, black, clear, half-transparent.
const lumenor::PremultipliedBgra kDestinations[] = {
    {255, 255, 255, 255}, {0, 0, 0, 255},       {0, 0, 0, 0},         {10, 90, 120, 128},   {1, 1, 1, 1},
    {77, 33, 200, 222},
};

// The blend the rasteriser gives a span of these covers.
Row ReferenceBlend(Row pixels, const std::uint8_t* covers, int count, lumenor::PremultipliedBgra colour)
{
    const int width = int(pixels.size() / 4);
    agg::rendering_buffer buffer(pixels.data(), unsigned(width), 1, width * 4);
    agg::pixfmt_bgra32_pre format(buffer);
    if (count > 0)
        format.blend_solid_hspan(0, 0, unsigned(count), agg::rgba8(colour.r, colour.g, colour.b, colour.a), covers);
    return pixels;
}

Row Filled(int width, lumenor::PremultipliedBgra pixel)
{
    Row row;
    for (int i = 0; i < width; ++i)
        row.insert(row.end(), {pixel.b, pixel.g, pixel.r, pixel.a});
    return row;
}

// Every cover over every destination in every colour.
TEST(CoverBlend, EveryCoverGivesTheRasterisersBytes)
{
    std::vector<std::uint8_t> covers(256);
    for (int i = 0; i < 256; ++i)
        covers[std::size_t(i)] = std::uint8_t(i);
    for (const Blender& blender : kBlenders) {
        for (const auto& colour : kColours) {
            for (const auto& destination : kDestinations) {
                SCOPED_TRACE(testing::Message() << blender.name << ", colour " << int(colour.b) << ' '
                                                << int(colour.g) << ' ' << int(colour.r) << ' ' << int(colour.a)
                                                << ", destination " << int(destination.b) << ' ' << int(destination.g)
                                                << ' ' << int(destination.r) << ' ' << int(destination.a));
                const Row before = Filled(256, destination);
                Row blended = before;
                blender.blend(blended.data(), covers.data(), 256, colour);
                EXPECT_EQ(blended, ReferenceBlend(before, covers.data(), 256, colour));
            }
        }
    }
}

// Rows of every length up to a few groups of four, from every alignment,
// over varied pixels: the tails are blended like the rest and nothing past
// the row changes.
TEST(CoverBlend, RowsOfEveryLengthAndAlignmentBlendOnlyTheirPixels)
{
    constexpr int kLongest = 19;
    constexpr int kSpare = 4;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return std::uint8_t(state >> 24);
    };
    for (const Blender& blender : kBlenders) {
        for (int start = 0; start < 4; ++start) {
            for (int count = 0; count <= kLongest; ++count) {
                SCOPED_TRACE(testing::Message() << blender.name << ", start " << start << ", count " << count);
                const std::uint8_t alpha = next();
                const std::uint8_t scale = std::uint8_t(alpha / 2);
                const lumenor::PremultipliedBgra colour{std::uint8_t(next() & scale), std::uint8_t(next() & scale),
                                                         std::uint8_t(next() & scale), alpha};
                Row covers(std::size_t(start + count + kSpare));
                for (std::uint8_t& cover : covers)
                    cover = next() % 3 == 0 ? 255 : next();
                Row before(std::size_t(start + count + kSpare) * 4);
                for (std::size_t i = 0; i < before.size(); i += 4) {
                    before[i + 3] = next();
                    for (int c = 0; c < 3; ++c)
                        before[i + std::size_t(c)] = std::uint8_t(next() % (before[i + 3] + 1));
                }
                Row blended = before;
                blender.blend(blended.data() + start * 4, covers.data() + start, count, colour);
                const Row tail(before.begin() + start * 4, before.end());
                Row expected(before.begin(), before.begin() + start * 4);
                const Row blendedTail = ReferenceBlend(tail, covers.data() + start, count, colour);
                expected.insert(expected.end(), blendedTail.begin(), blendedTail.end());
                EXPECT_EQ(blended, expected);
            }
        }
    }
}

}
