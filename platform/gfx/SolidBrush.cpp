/*
 * Scales the 0 to 255 colour channels to Cairo's 0 to 1; the pixel shift does not matter to a
 * uniform source.
 */
#include "platform/gfx/SolidBrush.h"

namespace gfx {

void SolidBrush::ApplyTo(cairo_t* cr, double) const
{
    cairo_set_source_rgba(cr, color_.R() / 255.0, color_.G() / 255.0, color_.B() / 255.0, color_.A() / 255.0);
}

}
