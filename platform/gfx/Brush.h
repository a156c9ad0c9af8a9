#pragma once
// Base of GDI+-shaped brushes: each sets itself as the source of a Cairo
// context. `pixelShift` is the offset between the caller's coordinates and
// Cairo's (0.5 when pixel centres sit on integers), so patterns stay aligned
// with the pixel grid.
#include <cairo.h>

namespace gfx {

class Brush {
public:
    virtual ~Brush() = default;
    virtual void ApplyTo(cairo_t* cr, double pixelShift) const = 0;
    // Every pixel it paints is opaque.
    virtual bool IsOpaque() const { return false; }
};

}
