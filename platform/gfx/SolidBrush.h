/*
 * A brush of one colour, read when ApplyTo runs, so SetColor affects later applications and not a
 * context already set up. It counts as opaque at alpha 255 alone; 254 already needs blending.
 */
#pragma once
#include "platform/gfx/Brush.h"
#include "platform/gfx/Color.h"

namespace gfx {

class SolidBrush : public Brush {
public:
    explicit SolidBrush(Color color) : color_(color) {}
    void SetColor(Color color) { color_ = color; }
    Color GetColor() const { return color_; }
    void ApplyTo(cairo_t* cr, double pixelShift) const override;
    bool IsOpaque() const override { return color_.A() == 255; }

private:
    Color color_;
};

}
