/*
 * Composes the same stacks of layers twice and compares the screens byte for byte. One screen
 * comes from Compositor::Compose, the other from a plain reference that paints the desktop colour
 * and then each drawable layer from bottom to top. The stacks mix layers that hide everything
 * below them with near misses that do not, so a layer wrongly skipped shows up as different
 * pixels. Both screens start as fresh surfaces of one size, and the surfaces behind the layers
 * must stay alive until both have been drawn.
 */
#include "platform/os/Compositor.h"
#include "platform/os/SurfacePtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace compositor_layers_test {

using namespace os;

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// A window's back buffer: a colour with a pattern over it, premultiplied,
// with the given alpha (1 for ordinary windows).
SurfacePtr WindowPixels(int width, int height, double red, double alpha)
{
    SurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(pixels.get());
    cairo_set_source_rgba(cr, red, 0.4, 0.7, alpha);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0.1, 0.9, 0.2, alpha);
    // The circle is blended over the ground, so with alpha 0.3 it ends at 0.3 + 0.3 * 0.7 = 0.51.
    // A translucent surface thus varies in alpha as well as in colour.
    cairo_arc(cr, width / 2.0, height / 2.0, height / 3.0, 0, 6.283);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(pixels.get());
    return pixels;
}

// Every layer drawn over the desktop colour, the way the screen was always
// put together: what skipping hidden layers must not change.
void ComposeEveryLayer(cairo_surface_t* screen, const std::vector<CompositorLayer>& bottomToTop)
{
    cairo_t* cr = cairo_create(screen);
    // The desktop colour replaces whatever the surface held, so the result does not depend on its
    // earlier contents.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(Compositor::kDesktopColour) / 255.0,
                         GetGValue(Compositor::kDesktopColour) / 255.0, GetBValue(Compositor::kDesktopColour) / 255.0);
    cairo_paint(cr);
    for (const CompositorLayer& layer : bottomToTop) {
        if (!layer.pixels || layer.rect.IsEmpty() || layer.alpha <= 0.0)
            continue;
        // Saved and restored around each layer, so that its clip and operator do not carry over to
        // the next one.
        cairo_save(cr);
        // The clip is needed with the SOURCE operator: an unclipped paint would also replace the
        // pixels outside the layer, with transparency.
        cairo_rectangle(cr, layer.rect.left, layer.rect.top, layer.rect.Width(), layer.rect.Height());
        cairo_clip(cr);
        // The surface's own origin goes to the layer's corner, which may be off the screen: for a
        // layer at -10,-5, its pixel 10,5 lands on screen pixel 0,0.
        cairo_set_source_surface(cr, layer.pixels, layer.rect.left, layer.rect.top);
        cairo_set_operator(cr, layer.opaque && layer.alpha >= 1.0 ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        if (layer.alpha >= 1.0)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, layer.alpha);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(screen);
}

SurfacePtr Screen()
{
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenWidth, kScreenHeight));
}

// Both surfaces must come from Screen(), since the height is a constant and the stride is taken
// from the first. A row is 320 * 4 = 1280 bytes without padding, so 256000 bytes are compared and
// no stray padding can differ.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b)
{
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(a)) * kScreenHeight;
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), bytes) == 0;
}

struct Stack {
    std::string name;
    std::vector<CompositorLayer> bottomToTop;
};

TEST(CompositorLayers, SameScreenAsDrawingEveryLayerOverTheDesktop)
{
    const RECT full{0, 0, kScreenWidth, kScreenHeight};
    // Ten columns and five rows beyond the screen on each side, 340 by 210 in all, which is the
    // size of the surface made for it below.
    const RECT larger{-10, -5, kScreenWidth + 10, kScreenHeight + 5};
    const RECT dialog{60, 40, 260, 160};
    const RECT shadow{50, 30, 270, 170};
    const RECT almostFull{0, 0, kScreenWidth, kScreenHeight - 1};
    SurfacePtr main = WindowPixels(kScreenWidth, kScreenHeight, 0.9, 1.0);
    SurfacePtr big = WindowPixels(kScreenWidth + 20, kScreenHeight + 10, 0.3, 1.0);
    SurfacePtr box = WindowPixels(dialog.Width(), dialog.Height(), 0.5, 1.0);
    SurfacePtr soft = WindowPixels(shadow.Width(), shadow.Height(), 0.0, 0.3);
    SurfacePtr translucentFull = WindowPixels(kScreenWidth, kScreenHeight, 0.6, 0.5);
    // A back buffer not yet grown to its window: outside it the window
    // shows nothing, over whatever is below.
    SurfacePtr small = WindowPixels(100, 80, 0.2, 1.0);

    // The full opaque window hides the dialog below it; the faded, layered and one-row-short
    // variants come close to that but must let what lies below show through, the last one in row
    // 199 alone.
    const std::vector<Stack> stacks = {
        {"no window", {}},
        {"dialog and its shadow over the desktop", {{soft.get(), shadow, 1.0, false}, {box.get(), dialog, 1.0, true}}},
        {"main window under a dialog and its shadow",
         {{main.get(), full, 1.0, true}, {soft.get(), shadow, 1.0, false}, {box.get(), dialog, 1.0, true}}},
        {"window larger than the screen", {{big.get(), larger, 1.0, true}}},
        {"main window over a dialog", {{box.get(), dialog, 1.0, true}, {main.get(), full, 1.0, true}}},
        {"two full windows", {{big.get(), larger, 1.0, true}, {main.get(), full, 1.0, true}}},
        {"full window faded", {{box.get(), dialog, 1.0, true}, {main.get(), full, 0.5, true}}},
        {"full layered window", {{box.get(), dialog, 1.0, true}, {translucentFull.get(), full, 1.0, false}}},
        {"window one row short of the screen", {{box.get(), dialog, 1.0, true}, {main.get(), almostFull, 1.0, true}}},
        {"full window with a small back buffer", {{box.get(), dialog, 1.0, true}, {small.get(), full, 1.0, true}}},
        {"full window without pixels", {{box.get(), dialog, 1.0, true}, {nullptr, full, 1.0, true}}},
    };
    for (const Stack& stack : stacks) {
        SCOPED_TRACE(stack.name);
        SurfacePtr composed = Screen();
        SurfacePtr expected = Screen();
        // The region asks for the whole screen, as the reference has no notion of a partial frame.
        constexpr cairo_rectangle_int_t kWhole{0, 0, kScreenWidth, kScreenHeight};
        RegionPtr whole(cairo_region_create_rectangle(&kWhole));
        Compositor().Compose(composed.get(), stack.bottomToTop, whole.get());
        ComposeEveryLayer(expected.get(), stack.bottomToTop);
        EXPECT_TRUE(SamePixels(composed.get(), expected.get()));
    }
}

}
