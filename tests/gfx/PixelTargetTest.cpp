// Masks and pictures composited straight into an image surface's pixels
// against Cairo compositing the same onto the same pixels: equal to the
// level, on opaque and translucent targets, through an area of a surface,
// and partly outside it.
#include "platform/gfx/DC.h"
#include "platform/gfx/PixelTarget.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <pixman.h>

namespace pixel_target_test {

// The targets are square and kSize rows high, which SamePixels relies on for its byte count. The
// mask is smaller than each area drawn on, and its two sides differ, so swapped dimensions would
// show.
constexpr int kSize = 48;
constexpr int kMaskWidth = 21;
constexpr int kMaskHeight = 13;

// Pixels with every level of alpha and colour somewhere.
void FillPattern(cairo_surface_t* surface, std::uint32_t seed)
{
    // Cairo may hold drawing that has not reached the memory yet, so it is flushed before the
    // bytes are touched directly.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // The sequence depends on the seed alone: two surfaces of one format and size filled with the
    // same seed begin with equal pixels.
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The unsigned arithmetic wraps at 32 bits by definition, so the pattern is the same
            // on each platform.
            state = state * 1664525u + 1013904223u;
            unsigned char* at = data + y * stride;
            if (format == CAIRO_FORMAT_A8) {
                // Mixes empty, full and partial coverage. In row 0, x = 0 gives 0, x = 1 gives
                // 255, x = 2 takes the top byte of state, and x = 3 gives 0 again.
                at[x] = (x + y) % 3 == 0 ? 0 : (x % 2 ? 255 : state >> 24);
                continue;
            }
            // Premultiplied: no channel above alpha.
            const std::uint32_t alpha = format == CAIRO_FORMAT_RGB24 ? 255 : state >> 24;
            // The shift binds tighter than the mask, so this takes one byte of state and scales
            // it. A level of 200 under alpha 128 becomes 25600 / 255 = 100, which stays below the
            // alpha.
            const std::uint32_t r = (state >> 8 & 0xFF) * alpha / 255;
            const std::uint32_t g = (state >> 16 & 0xFF) * alpha / 255;
            const std::uint32_t b = (state & 0xFF) * alpha / 255;
            // Both colour formats keep a pixel as one 32-bit word in the machine's byte order.
            // RGB24 ignores the top byte, but it is set to 255 so that the surfaces also agree
            // there.
            const std::uint32_t word = alpha << 24 | r << 16 | g << 8 | b;
            std::memcpy(at + x * 4, &word, 4);
        }
    // Tells Cairo that the memory changed behind its back; without it, something it cached from
    // the old pixels could still be used.
    cairo_surface_mark_dirty(surface);
}

// Both surfaces must be kSize rows high and share one format and width, as the stride of the first
// serves for both. For the 32-bit targets that is 192 * 48 = 9216 bytes, with the unused byte of
// RGB24 compared too.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int stride = cairo_image_surface_get_stride(a);
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), size_t(stride) * kSize) == 0;
}

struct Case {
    const char* name;
    cairo_format_t format;
    gfx::Color color;
    // The area of the surface drawn on, and where in it.
    int areaX, areaY, areaSize;
    // Counted from the area's corner, not the surface's, and may be negative.
    int x, y;
};

// The placed cases reach over an edge on purpose. At 22,25 in an area of 30, a mask of 21x13 keeps
// 8 columns and 5 rows; at -6,-4 it keeps its last 15 columns and 9 rows. The surface goes on
// beyond the area on those sides, so a spill would change pixels that are compared.
const Case kCases[] = {
    {"opaque colour on an opaque target", CAIRO_FORMAT_RGB24, gfx::Color(255, 200, 30, 30), 0, 0, kSize, 5, 7},
    {"translucent colour", CAIRO_FORMAT_RGB24, gfx::Color(100, 20, 120, 220), 0, 0, kSize, 5, 7},
    {"translucent target", CAIRO_FORMAT_ARGB32, gfx::Color(180, 250, 250, 250), 0, 0, kSize, 5, 7},
    {"through an area", CAIRO_FORMAT_RGB24, gfx::Color(255, 0, 90, 160), 9, 4, 30, 3, 2},
    {"past the area's corner", CAIRO_FORMAT_ARGB32, gfx::Color(255, 0, 90, 160), 9, 4, 30, 22, 25},
    {"before the area's corner", CAIRO_FORMAT_RGB24, gfx::Color(230, 90, 0, 60), 9, 4, 30, -6, -4},
};

// The target pixels, a DC over the case's area of them, and the same
// pixels for Cairo to draw on.
struct Targets {
    explicit Targets(const Case& c)
        : direct(cairo_image_surface_create(c.format, kSize, kSize)),
          byCairo(cairo_image_surface_create(c.format, kSize, kSize)), whole(direct),
          area(whole, c.areaX, c.areaY, c.areaSize, c.areaSize), pixels(area.Pixels())
    {
        // Filled after the pixel target was built over the surface, so the target has to work on
        // the surface's memory as it is when drawn on. One seed for both gives them the same
        // start.
        FillPattern(direct, 7);
        FillPattern(byCairo, 7);
        // Cairo's own view of the same rectangle: it clips to the area and puts the origin at its
        // corner, so the case's x and y mean the same on both sides.
        cairo_surface_t* cairoArea = cairo_surface_create_for_rectangle(byCairo, c.areaX, c.areaY, c.areaSize,
                                                                       c.areaSize);
        cr = cairo_create(cairoArea);
        // The context holds its own reference, so the area surface lives until the context is
        // destroyed.
        cairo_surface_destroy(cairoArea);
    }
    ~Targets()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(byCairo);
        cairo_surface_destroy(direct);
    }
    // Members are initialised in the order declared here: whole wraps direct, area is cut from
    // whole, and pixels is taken from area, so moving one ahead of what it is built from would
    // read an unset member.
    cairo_surface_t* direct;
    cairo_surface_t* byCairo;
    gfx::DC whole;
    gfx::DC area;
    gfx::PixelTarget pixels;
    cairo_t* cr;
};

TEST(PixelTarget, AColourThroughAMaskIsCairosMaskedPaint)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kMaskWidth, kMaskHeight);
    FillPattern(mask, 3);
    // A second view of the mask's bytes, not a copy: the Cairo surface has to outlive it, and its
    // stride has to be passed because rows of 21 bytes are padded.
    pixman_image_t* maskPixels =
        pixman_image_create_bits(PIXMAN_a8, kMaskWidth, kMaskHeight,
                                 reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(mask)),
                                 cairo_image_surface_get_stride(mask));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Targets targets(c);
        ASSERT_TRUE(targets.pixels.IsValid());
        targets.pixels.PaintThrough(c.color, maskPixels, c.x, c.y);
        // Cairo takes channels from 0 to 1 and not yet multiplied by alpha, so each level is
        // divided by 255 and nothing more.
        cairo_set_source_rgba(targets.cr, c.color.R() / 255.0, c.color.G() / 255.0, c.color.B() / 255.0,
                              c.color.A() / 255.0);
        cairo_mask_surface(targets.cr, mask, c.x, c.y);
        // Compares the whole surface rather than the area, so a pixel written outside the area
        // fails as well.
        EXPECT_TRUE(SamePixels(targets.direct, targets.byCairo));
    }
    // Released before the surface whose memory it points into.
    pixman_image_unref(maskPixels);
    cairo_surface_destroy(mask);
}

TEST(PixelTarget, APictureBlendsAsCairoPaintsIt)
{
    // An RGB24 picture has no alpha and replaces what it covers, while an ARGB32 one mixes with
    // it, so both kinds of compositing run over the same cases.
    for (cairo_format_t pictureFormat : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        cairo_surface_t* picture = cairo_image_surface_create(pictureFormat, kMaskWidth, kMaskHeight);
        FillPattern(picture, 11);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << (pictureFormat == CAIRO_FORMAT_RGB24 ? ", opaque picture" : ""));
            Targets targets(c);
            targets.pixels.Blend(picture, c.x, c.y);
            cairo_set_source_surface(targets.cr, picture, c.x, c.y);
            cairo_paint(targets.cr);
            EXPECT_TRUE(SamePixels(targets.direct, targets.byCairo));
        }
        cairo_surface_destroy(picture);
    }
}

// What a blend keeps of a picture shows the pixels it holds at each blend,
// and goes with it: a picture made after another was freed blends its own.
TEST(PixelTarget, APictureBlendsAsItIsAtEachBlend)
{
    // The translucent target with the whole surface as its area. The three blends land on top of
    // each other, and each comparison also covers what the earlier ones left.
    const Case& c = kCases[2];
    Targets targets(c);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kMaskWidth, kMaskHeight);
    const auto blendBoth = [&](cairo_surface_t* image, int x, int y) {
        targets.pixels.Blend(image, x, y);
        cairo_set_source_surface(targets.cr, image, x, y);
        cairo_paint(targets.cr);
        // The context lets go of the picture, so that destroying it frees it.
        cairo_set_source_rgb(targets.cr, 0, 0, 0);
        EXPECT_TRUE(SamePixels(targets.direct, targets.byCairo));
    };
    FillPattern(picture, 11);
    blendBoth(picture, c.x, c.y);
    // The surface stays at the same address with other pixels, so a copy kept for the pointer
    // alone would show the first pattern here.
    FillPattern(picture, 23);
    blendBoth(picture, c.x + 4, c.y + 3);
    cairo_surface_destroy(picture);
    // Swapped sides and another format, but the same 1092 bytes of pixels as the freed picture, so
    // the allocator may well reuse its memory. Anything kept for the old address would then have
    // the wrong shape.
    cairo_surface_t* next = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kMaskHeight, kMaskWidth);
    FillPattern(next, 31);
    blendBoth(next, c.x + 1, c.y + 9);
    cairo_surface_destroy(next);
}

TEST(PixelTarget, PixelsNotInAnImageSurfaceGiveNoTarget)
{
    // A recording surface stores drawing operations instead of pixels, so there is no memory to
    // composite into.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    gfx::DC dc(recording);
    EXPECT_FALSE(gfx::PixelTarget(dc.Pixels()).IsValid());
    cairo_surface_destroy(recording);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    gfx::DC whole(image);
    // Starts at column 51 of a surface 48 wide, so the area shares no pixel with the image.
    gfx::DC outside(whole, kSize + 3, 0, 10, 10);
    EXPECT_FALSE(gfx::PixelTarget(outside.Pixels()).IsValid());
    cairo_surface_destroy(image);
}

}
