#include "platform/os/Compositor.h"

#include "platform/os/PaintState.h"

#include <optional>

namespace os {
namespace {

// An opaque window over the whole screen replaces everything below it.
bool CoversScreen(const CompositorLayer& layer, int width, int height)
{
    return layer.pixels && layer.opaque && layer.alpha >= 1.0 && layer.rect.left <= 0 && layer.rect.top <= 0
           && layer.rect.right >= width && layer.rect.bottom >= height;
}

// The topmost such window: composing starts there, without the desktop.
std::optional<std::size_t> TopmostCover(const std::vector<CompositorLayer>& bottomToTop, int width, int height)
{
    for (std::size_t i = bottomToTop.size(); i > 0; --i)
        if (CoversScreen(bottomToTop[i - 1], width, height))
            return i - 1;
    return std::nullopt;
}

void FillWithDesktop(cairo_t* cr)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(Compositor::kDesktopColour) / 255.0,
                         GetGValue(Compositor::kDesktopColour) / 255.0, GetBValue(Compositor::kDesktopColour) / 255.0);
    cairo_paint(cr);
}

}

void Compositor::Compose(cairo_surface_t* screen, const std::vector<CompositorLayer>& bottomToTop,
                         const cairo_region_t* area) const
{
    if (cairo_region_is_empty(area))
        return;
    const std::optional<std::size_t> cover =
        TopmostCover(bottomToTop, cairo_image_surface_get_width(screen), cairo_image_surface_get_height(screen));
    cairo_t* cr = cairo_create(screen);
    PaintState::ClipToRegion(cr, area);
    if (!cover)
        FillWithDesktop(cr);
    for (std::size_t i = cover.value_or(0); i < bottomToTop.size(); ++i) {
        const CompositorLayer& layer = bottomToTop[i];
        if (!layer.pixels || layer.rect.IsEmpty() || layer.alpha <= 0.0)
            continue;
        cairo_save(cr);
        cairo_rectangle(cr, layer.rect.left, layer.rect.top, layer.rect.Width(), layer.rect.Height());
        cairo_clip(cr);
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

}
