/*
 * Compares every pixel of the buffers that PaintState hands out with the colours they should hold.
 * Most checks first paint a buffer red and free it, so that the buffer made next can land in the
 * same memory; a pixel nobody initialised then shows up as red. The expected picture is one colour
 * inside a rectangle and another outside it. The frame test instead adds up region areas and
 * buffer sizes, to show what was composed and what was shown directly.
 */
#include "platform/os/PaintState.h"
#include "platform/os/ScreenSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace paint_state_test {

using os::PaintState;
using os::SurfacePtr;

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue. Cairo stores
// colours premultiplied by alpha; these are either fully opaque or fully clear, so the stored word
// equals the one written here.
constexpr std::uint32_t kTransparent = 0x00000000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kRed = 0xFFFF0000;
// The channels are taken out one by one and placed anew, red at bit 16 and blue at bit 0, with
// alpha set to opaque to match what is read from a surface.
constexpr std::uint32_t kDesktop = 0xFF000000 | (std::uint32_t(os::GetRValue(os::Compositor::kDesktopColour)) << 16)
                                   | (std::uint32_t(os::GetGValue(os::Compositor::kDesktopColour)) << 8)
                                   | os::GetBValue(os::Compositor::kDesktopColour);

void Fill(cairo_surface_t* surface, std::uint32_t argb)
{
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces the pixels, alpha included. The default operator would blend the colour over
    // what is already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the image data is read directly, as Pixel does.
    cairo_surface_flush(surface);
}

// A window buffer painted red and freed: the next buffer of its size class
// is made in its memory.
void FreeRedBuffer(int width, int height)
{
    SurfacePtr dirty(os::CreateScreenSurface(width, height));
    Fill(dirty.get(), kRed);
}

std::uint32_t Pixel(cairo_surface_t* surface, int x, int y)
{
    // The stride is in bytes and may exceed the width times four, so the row is found by byte
    // arithmetic before the cast to 32-bit pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + std::size_t(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Whether every pixel inside inner is insideColour and every other one outsideColour.
bool Holds(cairo_surface_t* surface, const os::RECT& inner, std::uint32_t insideColour, std::uint32_t outsideColour)
{
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            // Right and bottom are exclusive: {0, 0, 1000, 700} covers x from 0 to 999. An empty
            // rectangle contains no pixel, so passing {} asks for outsideColour everywhere.
            const bool inside = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
            if (Pixel(surface, x, y) != (inside ? insideColour : outsideColour))
                return false;
        }
    return true;
}

TEST(PaintState, BackBuffersInFreedMemoryKeepTheirPixelsAndAreTransparentElsewhere)
{
    os::Window window;
    window.rect = {0, 0, 1000, 700};
    PaintState::FitBackBuffer(window);
    EXPECT_TRUE(Holds(window.backBuffer.get(), {}, kTransparent, kTransparent));
    Fill(window.backBuffer.get(), kBlue);

    // Freed just before the window grows, so the larger buffer may start out red. The blue 1000 by
    // 700 corner must be carried over and the new margin cleared.
    FreeRedBuffer(1600, 900);
    window.rect = {0, 0, 1590, 890};
    PaintState::FitBackBuffer(window);
    EXPECT_TRUE(Holds(window.backBuffer.get(), {0, 0, 1000, 700}, kBlue, kTransparent));

    FreeRedBuffer(1600, 900);
    // A new window has no old pixels to carry over, so its whole buffer must be clear.
    os::Window fresh;
    fresh.rect = {0, 0, 1600, 900};
    PaintState::FitBackBuffer(fresh);
    EXPECT_TRUE(Holds(fresh.backBuffer.get(), {}, kTransparent, kTransparent));
}

TEST(PaintState, ScreenComposedInFreedMemoryShowsOnlyItsLayers)
{
    PaintState state;
    SurfacePtr window(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100));
    Fill(window.get(), kBlue);
    os::CompositorLayer layer;
    layer.pixels = window.get();
    // 210 - 10 by 120 - 20 is 200 by 100, the size of the layer's surface, so it is shown
    // unscaled.
    layer.rect = {10, 20, 210, 120};
    layer.opaque = true;

    FreeRedBuffer(1600, 900);
    // The screen comes back as a plain pointer that is not released here; state outlives the check
    // that reads it.
    cairo_surface_t* screen = state.Compose({1600, 900}, {layer}, std::nullopt);
    EXPECT_TRUE(Holds(screen, layer.rect, kBlue, kDesktop));
}

// The rectangles of a cairo region never overlap, so the sum of their areas counts each pixel
// once.
int Pixels(const cairo_region_t* area)
{
    int pixels = 0;
    for (int i = 0; i < cairo_region_num_rectangles(area); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(area, i, &r);
        pixels += r.width * r.height;
    }
    return pixels;
}

// A window over the whole screen is shown from its own buffer: only the
// windows above it and the caret are composed, into buffers of their size,
// and the pieces share the screen out without overlapping.
TEST(PaintState, AFrameShowsAWindowOverTheScreenFromItsBufferAndComposesOnlyWhatIsAbove)
{
    constexpr os::SIZE kScreen{800, 600};
    SurfacePtr main(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreen.cx, kScreen.cy));
    SurfacePtr dialog(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100));
    Fill(main.get(), kBlue);
    Fill(dialog.get(), kRed);
    const std::vector<os::CompositorLayer> layers{{main.get(), {0, 0, kScreen.cx, kScreen.cy}, 1.0, true},
                                                  {dialog.get(), {300, 200, 500, 300}, 1.0, true}};
    // Two by twenty pixels, clear of the dialog at {300, 200}, so the caret forms a piece of its
    // own beside the main window and the dialog.
    const os::RECT caret{10, 10, 12, 30};
    PaintState state;
    const std::vector<os::ScreenPiece> pieces = state.ComposeFrame(kScreen, layers, caret);

    // An assertion that stops the test, because pieces[0] is read next.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].pixels, main.get());
    int composed = 0;
    os::RegionPtr covered(cairo_region_create());
    int shown = 0;
    for (const os::ScreenPiece& piece : pieces) {
        // Counts whole buffers rather than visible areas: 200 * 100 for the dialog plus 2 * 20 for
        // the caret makes 20040. A buffer larger than its content would raise the sum.
        if (piece.pixels != main.get())
            composed += cairo_image_surface_get_width(piece.pixels) * cairo_image_surface_get_height(piece.pixels);
        cairo_region_union(covered.get(), piece.area.get());
        shown += Pixels(piece.area.get());
    }
    EXPECT_EQ(composed, 200 * 100 + caret.Width() * caret.Height());
    // The sum counts a shared pixel twice, the union only once. Both must be 800 * 600 = 480000,
    // so an overlap shows up as a difference between them.
    EXPECT_EQ(shown, kScreen.cx * kScreen.cy);
    EXPECT_EQ(Pixels(covered.get()), kScreen.cx * kScreen.cy);
}

TEST(PaintState, LayeredPixelsInFreedMemoryHoldTheSourceAndAreTransparentBeyondIt)
{
    SurfacePtr source(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 900, 500));
    Fill(source.get(), kBlue);
    struct Case {
        os::POINT from;
        os::RECT blue;
    };
    // The second case starts at (50, 60), which leaves 900 - 50 = 850 by 500 - 60 = 440 source
    // pixels, moved to the copy's top left corner. The copy is larger than the source in both
    // cases, so the rest must be transparent.
    for (const Case& c : {Case{{0, 0}, {0, 0, 900, 500}}, Case{{50, 60}, {0, 0, 850, 440}}}) {
        FreeRedBuffer(1000, 600);
        SurfacePtr layered = PaintState::CopyLayeredPixels(source.get(), c.from.x, c.from.y, 1000, 600);
        EXPECT_TRUE(Holds(layered.get(), c.blue, kBlue, kTransparent)) << c.from.x;
    }
}

}
