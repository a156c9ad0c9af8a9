/*
 * Holds the blur to two slower ones written out here: a two-dimensional Gaussian in double
 * precision, from which it may differ by two levels, and a plain two-pass one in single precision,
 * which it must equal byte for byte. Smaller tests pin down the kernel, the alpha rule, key pixels
 * and refused sources. Tests that need the kernel use CGaussianBlur directly and read Kernel()
 * only after Run(), so the plain blur works with the very same weights. Random images come from
 * fixed seeds, so a failure can be repeated.
 */
#include "canvas/images/CGaussianBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace gaussian_blur_test {

// Alpha is 255 throughout, so the rules for transparent pixels never come into play.
gfx::Bitmap RandomOpaqueImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    gfx::Bitmap image(width, height, gfx::PixelFormat::Argb32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, 0xFF000000u | (random() & 0x00FFFFFFu));
    return image;
}

// A plain two-dimensional Gaussian with the same taps and clamped edges,
// in double precision.
uint8_t ReferenceChannel(const gfx::Bitmap& image, int x, int y, int shift, float radius)
{
    // The reach drops the fraction but sigma keeps it: radius 2.5 reaches 2 pixels, for 5 taps,
    // with a sigma of 3.
    const int reach = int(radius);
    const double sigma = (2.0 * radius + 1) / 2;
    std::vector<double> weights;
    for (int i = -reach; i <= reach; ++i)
        weights.push_back(std::exp(-double(i) * i / (2 * sigma * sigma)));
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    double value = 0;
    for (int j = -reach; j <= reach; ++j)
        for (int i = -reach; i <= reach; ++i) {
            const int sx = std::clamp(x + i, 0, image.Width() - 1);
            const int sy = std::clamp(y + j, 0, image.Height() - 1);
            const double channel = double((image.GetPixel(sx, sy) >> shift) & 0xFF);
            // Each tap carries a weight for its column and one for its row, so the sum of weights
            // is divided out twice.
            value += channel * weights[size_t(i + reach)] * weights[size_t(j + reach)] / (sum * sum);
        }
    return uint8_t(std::lround(value));
}

// Sets everything before Run. The source is passed by address and must live until the call
// returns. The default key is a colour that random images hardly ever contain.
std::unique_ptr<gfx::Bitmap> Blur(const gfx::Bitmap& image, float radius, gfx::Color key = gfx::Color(0, 1, 2, 3))
{
    CGaussianBlur blur;
    blur.SetKeyColour(key);
    blur.SetRadius(radius);
    blur.SetSource(&image);
    return blur.Run();
}

TEST(GaussianBlur, KernelIsSymmetricAndNormalised)
{
    struct Case {
        float radius;
        size_t taps;
    };
    // A radius gives 2 x int(radius) + 1 taps, and a negative one gives the single tap of radius
    // 0.
    for (const Case& c : {Case{0, 1}, Case{3, 7}, Case{2.5f, 5}, Case{-4, 1}}) {
        SCOPED_TRACE(c.radius);
        const gfx::Bitmap image = RandomOpaqueImage(4, 4, 1);
        CGaussianBlur blur;
        blur.SetRadius(c.radius);
        blur.SetSource(&image);
        ASSERT_TRUE(blur.Run());
        // A reference into the blur object, taken after Run has filled the kernel.
        const std::vector<float>& kernel = blur.Kernel();
        ASSERT_EQ(kernel.size(), c.taps);
        EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0), 1.0, 1e-6);
        for (size_t i = 0; i < kernel.size() / 2; ++i)
            EXPECT_FLOAT_EQ(kernel[i], kernel[kernel.size() - 1 - i]);
        // The weights must rise up to and including the middle one; for 7 taps these are the first
        // 4.
        EXPECT_TRUE(std::is_sorted(kernel.begin(), kernel.begin() + long(c.taps / 2 + 1)));
    }
}

// Tolerance: each pass truncates its result to whole levels, so the two
// passes together may lie up to 2 levels below the exact value.
TEST(GaussianBlur, OpaqueImageMatchesAReferenceGaussianWithinTwoLevels)
{
    struct Case {
        int width, height;
        float radius;
    };
    // 10 x 15 is narrower and lower than the 20 bands: the last worker does it all.
    for (const Case& c : {Case{37, 23, 4}, Case{10, 15, 3}, Case{64, 41, 9}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " r" << c.radius);
        const gfx::Bitmap image = RandomOpaqueImage(c.width, c.height, 7);
        auto blurred = Blur(image, c.radius);
        ASSERT_TRUE(blurred);
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t pixel = blurred->GetPixel(x, y);
                ASSERT_EQ(pixel >> 24, 255u);
                // Shift 24 is left out because alpha was just required to be exactly 255.
                for (int shift : {0, 8, 16}) {
                    const int got = int((pixel >> shift) & 0xFF);
                    worst = std::max(worst, std::abs(got - ReferenceChannel(image, x, y, shift, c.radius)));
                }
            }
        EXPECT_LE(worst, 2);
    }
}

TEST(GaussianBlur, RadiusZeroOnlyRaisesPartialAlpha)
{
    gfx::Bitmap image(3, 1, gfx::PixelFormat::Argb32);
    image.SetPixel(0, 0, 0xFF102030u);
    image.SetPixel(1, 0, 0x64102030u);  // alpha 100
    image.SetPixel(2, 0, 0xC8102030u);  // alpha 200
    // The single tap has weight 1, so colours stay as they are. Alpha goes 100, 130, 169, which is
    // 0xA9; 200 is capped at 255 in the first pass and is opaque in the second.
    auto blurred = Blur(image, 0);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(blurred->GetPixel(1, 0), 0xA9102030u);  // 100 x 1.3 x 1.3, once per pass
    EXPECT_EQ(blurred->GetPixel(2, 0), 0xFF102030u);  // 260 capped
}

TEST(GaussianBlur, TransparentNeighboursCountAsWhiteAndKeyPixelsPassUnchanged)
{
    const gfx::Color key(0, 9, 8, 7);
    gfx::Bitmap image(9, 9, gfx::PixelFormat::Argb32);
    image.Fill(0xFF000000u);
    for (int y = 0; y < 9; ++y)
        image.SetPixel(0, y, 0);          // a transparent left column
    // The pixel has alpha 255 and the key alpha 0; only the colour decides the match.
    image.SetPixel(4, 4, 0xFF090807u);    // a key pixel in the middle
    auto blurred = Blur(image, 2, key);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->GetPixel(4, 4), 0xFF090807u);
    // With radius 2 this pixel takes two of its five horizontal taps from the transparent column,
    // one of them clamped from x = -1.
    const uint32_t nearHole = blurred->GetPixel(1, 4);
    EXPECT_LT(nearHole >> 24, 255u);      // partly transparent
    EXPECT_GT(nearHole & 0xFF, 0u);       // lightened by the white of the hole
    // This corner reaches only columns 6 to 8, so neither the hole nor the key pixel touches it.
    EXPECT_EQ(blurred->GetPixel(8, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(0, 4), 0u);  // the source is left alone
}

TEST(GaussianBlur, SourceWithoutAlphaGivesNoImage)
{
    gfx::Bitmap image(8, 8, gfx::PixelFormat::Rgb24);
    EXPECT_FALSE(Blur(image, 2));
    CGaussianBlur blur;
    // Here no source was set at all, which must also give no image.
    EXPECT_FALSE(blur.Run());
}

// The blur written plainly, one pixel at a time, with the taps summed in the
// same order and in single precision: every faster form must give exactly
// these bytes.
float ChannelOf(uint32_t pixel, int shift)
{
    if (shift == 24)
        return float(pixel >> 24);
    // A fully transparent pixel counts as white whatever colour it stores; its alpha still counts
    // as 0.
    return (pixel >> 24) == 0 ? 255.0f : float((pixel >> shift) & 0xFF);
}

uint32_t PlainByte(float value)
{
    // The fraction is cut off, not rounded: 254.9 becomes 254. This loss is taken once in each
    // pass.
    return value >= 255.0f ? 255u : uint32_t(std::max(value, 0.0f));
}

std::vector<uint32_t> PlainPass(const std::vector<uint32_t>& in, int width, int height, const std::vector<float>& kernel,
    uint32_t key, bool vertical)
{
    const int reach = int(kernel.size() / 2);
    std::vector<uint32_t> out(in.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sums[4] = {0, 0, 0, 0};
            // Set by a fully transparent pixel under any tap, or below by the pixel's own alpha
            // not being 255. A half-transparent neighbour alone does not set it, and the result is
            // then fully opaque.
            bool partial = false;
            for (int k = -reach; k <= reach; ++k) {
                const int sx = vertical ? x : std::clamp(x + k, 0, width - 1);
                const int sy = vertical ? std::clamp(y + k, 0, height - 1) : y;
                const uint32_t pixel = in[size_t(sy) * width + sx];
                const float weight = kernel[size_t(k + reach)];
                for (int c = 0; c < 4; ++c)
                    sums[c] += ChannelOf(pixel, 24 - 8 * c) * weight;
                partial = partial || (pixel >> 24) == 0;
            }
            const uint32_t own = in[size_t(y) * width + x];
            uint32_t& result = out[size_t(y) * width + x];
            // Key pixels are copied with their own alpha, yet their colour still enters the sums
            // of their neighbours.
            if ((own & 0x00FFFFFFu) == (key & 0x00FFFFFFu)) {
                result = own;
                continue;
            }
            partial = partial || (own >> 24) != 255;
            const uint32_t alpha = partial ? PlainByte(sums[0] * 1.3f) : 255u;
            result = alpha << 24 | PlainByte(sums[1]) << 16 | PlainByte(sums[2]) << 8 | PlainByte(sums[3]);
        }
    return out;
}

gfx::Bitmap ShadowMask(int width, int height)
{
    gfx::Bitmap mask(width, height, gfx::PixelFormat::Argb32);
    mask.Fill(0);
    // A fifth is left clear on each side: at 130 by 90 the dark box covers columns 26 to 103 and
    // rows 18 to 71.
    for (int y = height / 5; y < height - height / 5; ++y)
        for (int x = width / 5; x < width - width / 5; ++x)
            mask.SetPixel(x, y, 0xFF202020u);
    return mask;
}

// Random colours and alphas, a tenth of them transparent and a tenth of the
// key colour.
gfx::Bitmap Noise(int width, int height, uint32_t key)
{
    std::mt19937 random(7);
    gfx::Bitmap image(width, height, gfx::PixelFormat::Argb32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pick = random() % 10;
            // Drawn even when pick discards it, so each pixel uses two random numbers.
            const uint32_t pixel = random();
            image.SetPixel(x, y, pick == 0 ? 0u : pick == 1 ? (0xFF000000u | key) : pixel);
        }
    return image;
}

TEST(GaussianBlur, EveryRadiusGivesExactlyThePlainBlursBytes)
{
    const gfx::Color key(0, 9, 8, 7);
    const gfx::Bitmap images[] = {ShadowMask(130, 90), Noise(97, 61, key.argb & 0x00FFFFFFu)};
    for (const gfx::Bitmap& image : images)
        for (float radius : {0.0f, 3.0f, 5.0f, 20.0f, 50.0f}) {
            CGaussianBlur blur;
            blur.SetKeyColour(key);
            blur.SetRadius(radius);
            blur.SetSource(&image);
            auto blurred = blur.Run();
            ASSERT_TRUE(blurred);
            const int width = image.Width();
            const int height = image.Height();
            // Copies the image in one piece from its first row, which relies on the rows lying
            // next to each other without padding.
            std::vector<uint32_t> pixels(image.Row(0), image.Row(0) + size_t(width) * height);
            // Vertical first, then horizontal: since each pass cuts to whole levels, the other
            // order could give different bytes.
            pixels = PlainPass(pixels, width, height, blur.Kernel(), key.argb, true);
            pixels = PlainPass(pixels, width, height, blur.Kernel(), key.argb, false);
            const std::vector<uint32_t> got(blurred->Row(0), blurred->Row(0) + size_t(width) * height);
            // Compared inside ASSERT_TRUE, so a failure names the radius and size instead of
            // printing the pixel vectors.
            ASSERT_TRUE(got == pixels) << "radius " << radius << " on " << width << "x" << height;
        }
}

}
