#include "platform/os/ScreenSurface.h"
#include "platform/os/SurfacePtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace screen_surface_test {

using os::CreateScreenSurface;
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
    cairo_arc(cr, width / 2.3, height / 1.7, width / 3.1, 0, 6.283);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, 0.5);
    cairo_rectangle(cr, width / 7.5, height / 9.5, width / 2.2, height / 3.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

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
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SurfacePtr surface(CreateScreenSurface(size.width, size.height));
        ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(surface.get()), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), size.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), size.height);
        EXPECT_EQ(cairo_image_surface_get_stride(surface.get()),
                  cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.width));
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

}
