/*
 * Checks that screen surfaces behave like ordinary cairo ARGB32 images and that the pixel memory
 * of a freed surface is used again. Most tests paint the same pattern on a screen surface and on a
 * plain cairo image and compare the pixels. The reuse tests compare data addresses: a freed buffer
 * is kept, handed to the next surface of the same size class and replaced by a later freed one.
 * That kept buffer is shared by the whole process, so these tests depend on the order in which
 * surfaces are freed.
 */
#include "platform/os/ScreenSurface.h"
#include "platform/os/SurfacePtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace screen_surface_test {

using os::CreateScreenSurface;
using os::ScreenPixels;
using os::SurfacePtr;

struct Size {
    int width;
    int height;
};

// Below, at and above one huge page (2 MiB) of pixels, with rows that are
// and are not a power of two long.
constexpr Size kSizes[] = {{1, 1}, {64, 48}, {723, 725}, {512, 1024}, {1001, 777}, {1024, 768}, {1600, 900}};

// Shapes at fractional positions and a gradient: every pixel depends on the
// surface's rows and stride being what cairo expects.
void PaintPattern(cairo_surface_t* surface)
{
    cairo_t* cr = cairo_create(surface);
    const double width = cairo_image_surface_get_width(surface);
    const double height = cairo_image_surface_get_height(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.1, 0.5, 0.9, 0.6);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.9, 0.2, 0.1, 1.0);
    cairo_set_source(cr, gradient);
    // The angle stops just short of a full turn, but filling closes the path, so the shape is a
    // whole disc.
    cairo_arc(cr, width / 2.3, height / 1.7, width / 3.1, 0, 6.283);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, 0.5);
    cairo_rectangle(cr, width / 7.5, height / 9.5, width / 2.2, height / 3.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing; flushing makes the pixels ready for the direct memory reads in
    // SamePixels.
    cairo_surface_flush(surface);
}

// Compares row by row, each surface with its own stride, and only width * 4 bytes of a row, so
// padding never counts. The size comes from a alone, so b must be at least as large.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b)
{
    const int height = cairo_image_surface_get_height(a);
    const std::size_t rowBytes = std::size_t(cairo_image_surface_get_width(a)) * 4;
    for (int y = 0; y < height; ++y) {
        const unsigned char* rowA = cairo_image_surface_get_data(a) + std::size_t(y) * cairo_image_surface_get_stride(a);
        const unsigned char* rowB = cairo_image_surface_get_data(b) + std::size_t(y) * cairo_image_surface_get_stride(b);
        if (std::memcmp(rowA, rowB, rowBytes) != 0)
            return false;
    }
    return true;
}

// A pixel passes only if its whole 32-bit word is 0. ARGB32 is premultiplied, so colour left over
// under a zero alpha would be wrong data and fails here too.
bool AllTransparent(cairo_surface_t* surface)
{
    const int height = cairo_image_surface_get_height(surface);
    const int width = cairo_image_surface_get_width(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)
                                                                 + std::size_t(y) * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < width; ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}

TEST(ScreenSurface, IsACairoImageOfTheSizeStartingTransparentAndPaintsAsOne)
{
    // At 4 bytes a pixel, 723x725 takes 2,096,700 bytes, just under the 2,097,152 of a huge page;
    // 512x1024 fills one exactly and 1001x777 needs 3,111,108.
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SurfacePtr surface(CreateScreenSurface(size.width, size.height));
        ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(surface.get()), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), size.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), size.height);
        EXPECT_EQ(cairo_image_surface_get_stride(surface.get()),
                  cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.width));
        // Has to come before PaintPattern, which leaves pixels that are not zero.
        EXPECT_TRUE(AllTransparent(surface.get()));

        SurfacePtr reference(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
        PaintPattern(surface.get());
        PaintPattern(reference.get());
        EXPECT_TRUE(SamePixels(surface.get(), reference.get()));
    }
}

TEST(ScreenSurface, PixelsLiveAsLongAsAnyReference)
{
    SurfacePtr kept;
    {
        // The inner block drops the first reference, so only the one in kept holds the pixels when
        // they are compared.
        SurfacePtr surface(CreateScreenSurface(1600, 900));
        PaintPattern(surface.get());
        kept.reset(cairo_surface_reference(surface.get()));
    }
    SurfacePtr reference(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1600, 900));
    PaintPattern(reference.get());
    EXPECT_TRUE(SamePixels(kept.get(), reference.get()));
}

TEST(ScreenSurface, EmptySizesGiveWhatCairoGives)
{
    for (const Size& size : {Size{0, 0}, Size{0, 900}, Size{1600, 0}}) {
        SurfacePtr surface(CreateScreenSurface(size.width, size.height));
        EXPECT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), size.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), size.height);
    }
}

// What a caller of an overwritten buffer does first: every pixel replaced.
void ClearAll(cairo_surface_t* surface)
{
    cairo_t* cr = cairo_create(surface);
    // CLEAR sets the pixels to zero whatever the source is; the default operator would blend with
    // the old contents.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// Painted and freed, so that its memory is kept for the next buffer.
unsigned char* PaintAndFree(SurfacePtr surface)
{
    // The surface is taken by value, so this function's parameter owns it and frees it when the
    // call is over. The returned address is for comparing only and must not be read through.
    PaintPattern(surface.get());
    return cairo_image_surface_get_data(surface.get());
}

TEST(ScreenSurface, FreedMemoryComesBackForTheSameSizeClassTransparentWhenAskedSo)
{
    struct Case {
        Size freed;
        Size next;
        ScreenPixels pixels;
    };
    // 1600x900 and 1601x901 both take three huge pages.
    const Case cases[] = {{{1600, 900}, {1600, 900}, ScreenPixels::Transparent},
                          {{1600, 900}, {1601, 901}, ScreenPixels::Transparent},
                          {{1601, 901}, {1600, 900}, ScreenPixels::Overwritten}};
    // 1600x900 needs 5,760,000 bytes and 1601x901 needs 5,770,004. Both lie between two huge pages
    // (4,194,304) and three (6,291,456), so either size can take over the other's memory.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.next.width) + "x" + std::to_string(c.next.height));
        unsigned char* freed = PaintAndFree(SurfacePtr(CreateScreenSurface(c.freed.width, c.freed.height)));
        SurfacePtr surface(CreateScreenSurface(c.next.width, c.next.height, c.pixels));
        ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
        // The same address shows that the freed buffer was reused, which makes the checks for old
        // pixels below meaningful.
        EXPECT_EQ(cairo_image_surface_get_data(surface.get()), freed);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), c.next.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), c.next.height);
        EXPECT_EQ(cairo_image_surface_get_stride(surface.get()),
                  cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, c.next.width));
        // Overwritten promises nothing about the old contents. The pattern covers only part of the
        // surface and blends, so without clearing first the comparison with the fresh reference
        // could fail.
        if (c.pixels == ScreenPixels::Transparent)
            EXPECT_TRUE(AllTransparent(surface.get()));
        else
            ClearAll(surface.get());

        SurfacePtr reference(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.next.width, c.next.height));
        PaintPattern(surface.get());
        PaintPattern(reference.get());
        EXPECT_TRUE(SamePixels(surface.get(), reference.get()));
    }
}

TEST(ScreenSurface, OtherSizesGetNewMemoryAndLeaveTheKeptOneKept)
{
    unsigned char* freed = PaintAndFree(SurfacePtr(CreateScreenSurface(1600, 900)));
    // These need one, five and one huge pages, against three for 1600x900, so none of them may
    // take the kept buffer.
    for (const Size& size : {Size{1024, 512}, Size{2000, 1200}, Size{800, 600}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SurfacePtr other(CreateScreenSurface(size.width, size.height));
        EXPECT_NE(cairo_image_surface_get_data(other.get()), freed);
        EXPECT_TRUE(AllTransparent(other.get()));
        // Asking for the first size again must still find the kept buffer, although another
        // surface was made in between.
        SurfacePtr same(CreateScreenSurface(1600, 900));
        EXPECT_EQ(cairo_image_surface_get_data(same.get()), freed);
        // The other surface is freed first, so that the 1600x900 buffer is the last one freed and
        // is the one kept for the next round.
        other.reset();
        freed = PaintAndFree(std::move(same));
    }
}

TEST(ScreenSurface, OnlyTheLastFreedIsKept)
{
    // Both surfaces are alive together, so they cannot share memory; freeing first and then second
    // leaves second's buffer as the kept one.
    SurfacePtr first(CreateScreenSurface(1600, 900));
    SurfacePtr second(CreateScreenSurface(1600, 900));
    PaintAndFree(std::move(first));
    unsigned char* secondPixels = PaintAndFree(std::move(second));
    SurfacePtr again(CreateScreenSurface(1600, 900));
    // Made while again still holds the kept buffer, so this one has to get different memory.
    SurfacePtr fresh(CreateScreenSurface(1600, 900));
    EXPECT_EQ(cairo_image_surface_get_data(again.get()), secondPixels);
    EXPECT_NE(cairo_image_surface_get_data(fresh.get()), secondPixels);
    EXPECT_TRUE(AllTransparent(fresh.get()));
}

TEST(ScreenSurface, BuffersMadeAndFreedOnSeveralThreadsStartTransparent)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    // One int for each thread. Separate elements can be written without a lock, which would not
    // hold for the packed bits of a vector<bool>.
    std::vector<int> dirty(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&dirty, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Widths 1024 to 1027 at 768 rows take 3,145,728 to 3,154,944 bytes, two huge
                // pages each, so all the threads compete for the same kept buffer.
                SurfacePtr surface(CreateScreenSurface(1024 + t, 768));
                dirty[t] += AllTransparent(surface.get()) ? 0 : 1;
                // Leaves pixels behind, so a buffer passed on without clearing would be counted in
                // a later round, on this thread or another.
                PaintPattern(surface.get());
            }
        });
    // The counts may be read only after the joins, which order the threads' writes before the
    // comparison.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(dirty, std::vector<int>(kThreads, 0));
}

}
