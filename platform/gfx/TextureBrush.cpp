#include "platform/gfx/TextureBrush.h"

namespace gfx {

TextureBrush::TextureBrush(const Bitmap& image, WrapMode wrap) : image_(image), wrap_(wrap) {}

void TextureBrush::ApplyTo(cairo_t* cr, double pixelShift) const
{
    cairo_surface_t* surface = image_.SourceSurface();
    if (!surface) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, wrap_ == WrapMode::Tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Pattern space = user space mapped back through the texture transform,
    // then moved by the pixel shift so a pixel centre samples the middle of
    // its texel.
    cairo_matrix_t userToPattern = transform_.Cairo();
    cairo_matrix_invert(&userToPattern);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, pixelShift, pixelShift);
    cairo_matrix_t full;
    cairo_matrix_multiply(&full, &userToPattern, &shift);
    cairo_pattern_set_matrix(pattern, &full);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

}
