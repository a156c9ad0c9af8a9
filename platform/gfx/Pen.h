#pragma once
// GDI+-shaped pen: ARGB colour, float width in world units (0 draws a
// one-device-pixel hairline), a dash style or a custom dash array in pen
// widths, flat caps and miter joins.
#include "platform/gfx/Color.h"
#include "platform/gfx/DashStyle.h"

#include <cairo.h>
#include <vector>

namespace gfx {

class Pen {
public:
    explicit Pen(Color color, float width = 1.0f);

    void SetColor(Color color) { color_ = color; }
    Color GetColor() const { return color_; }
    void SetWidth(float width) { width_ = width; }
    float GetWidth() const { return width_; }
    bool IsHairline() const { return width_ <= 0; }

    void SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const { return style_; }
    // Sets a custom pattern (dash, gap, dash, ...) and the Custom style.
    void SetDashPattern(const std::vector<float>& pattern);
    // The pattern in pen widths: empty for Solid.
    std::vector<float> DashPattern() const;

    // Sets the stroke state of the context: colour, width, caps, joins and
    // dashes scaled by the given width in user units.
    void ApplyTo(cairo_t* cr, double strokeWidth) const;

private:
    Color color_;
    float width_;
    DashStyle style_ = DashStyle::Solid;
    std::vector<float> custom_;
};

}
