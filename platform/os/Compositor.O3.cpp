#include "platform/os/Compositor.h"

namespace os {

void Compositor::Compose(cairo_surface_t* screen, const std::vector<CompositorLayer>& bottomToTop) const
{
    cairo_t* cr = cairo_create(screen);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, GetRValue(kDesktopColour) / 255.0, GetGValue(kDesktopColour) / 255.0,
                         GetBValue(kDesktopColour) / 255.0);
    cairo_paint(cr);
    for (const CompositorLayer& layer : bottomToTop) {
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
