/*
 * Paints a stack of window layers into an image with cairo, limited to a given region. A search
 * from the top down first finds a layer that hides everything beneath it. Painting then runs
 * upward from that layer, or from the desktop colour when there is none.
 */
#include "platform/os/Compositor.h"

#include "platform/os/PaintState.h"

#include <optional>

namespace os {
namespace {

// An opaque window over the whole area replaces everything below it.
bool Covers(const CompositorLayer& layer, const RECT& area)
{
    return layer.pixels && layer.opaque && layer.alpha >= 1.0 && layer.rect.left <= area.left
           && layer.rect.top <= area.top && layer.rect.right >= area.right && layer.rect.bottom >= area.bottom;
}

void FillWithDesktop(cairo_t* cr)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(Compositor::kDesktopColour) / 255.0,
                         GetGValue(Compositor::kDesktopColour) / 255.0, GetBValue(Compositor::kDesktopColour) / 255.0);
    cairo_paint(cr);
}

}

std::optional<std::size_t> Compositor::TopmostCover(const std::vector<CompositorLayer>& bottomToTop, const RECT& area)
{
    // The index runs one ahead, so the unsigned counter can stop at zero without wrapping.
    for (std::size_t i = bottomToTop.size(); i > 0; --i)
        if (Covers(bottomToTop[i - 1], area))
            return i - 1;
    return std::nullopt;
}

// Composing starts at the topmost cover of the target, without the desktop.
void Compositor::Compose(cairo_surface_t* target, const std::vector<CompositorLayer>& bottomToTop,
                         const cairo_region_t* area, POINT origin) const
{
    if (cairo_region_is_empty(area))
        return;
    // An 800 by 600 target at origin (100, 50) gives the rectangle 100, 50, 900, 650. The cover
    // must span all of it, even when area is smaller.
    const RECT targetRect{origin.x, origin.y, origin.x + cairo_image_surface_get_width(target),
                          origin.y + cairo_image_surface_get_height(target)};
    const std::optional<std::size_t> cover = TopmostCover(bottomToTop, targetRect);
    cairo_t* cr = cairo_create(target);
    // From here on, drawing uses screen coordinates, as the layers and the area do.
    cairo_translate(cr, -origin.x, -origin.y);
    PaintState::ClipToRegion(cr, area);
    if (!cover)
        FillWithDesktop(cr);
    for (std::size_t i = cover.value_or(0); i < bottomToTop.size(); ++i) {
        const CompositorLayer& layer = bottomToTop[i];
        if (!layer.pixels || layer.rect.IsEmpty() || layer.alpha <= 0.0)
            continue;
        // Save and restore confine the layer's clip to this pass; the region clip set above stays
        // in force.
        cairo_save(cr);
        cairo_rectangle(cr, layer.rect.left, layer.rect.top, layer.rect.Width(), layer.rect.Height());
        cairo_clip(cr);
        cairo_set_source_surface(cr, layer.pixels, layer.rect.left, layer.rect.top);
        // An opaque window at alpha 0.5 still has to blend, so it takes OVER like a layered one.
        cairo_set_operator(cr, layer.opaque && layer.alpha >= 1.0 ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        if (layer.alpha >= 1.0)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, layer.alpha);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

}
