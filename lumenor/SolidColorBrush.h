/*
 * Holds a colour and a separate opacity. Setting one leaves the other alone, and they meet only in
 * Effective, so GetColor returns the colour as it was set, without the opacity.
 */
#pragma once
#include "lumenor/ID2D1SolidColorBrush.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class SolidColorBrush : public RefCounted<ID2D1SolidColorBrush> {
public:
    explicit SolidColorBrush(const d2d::ColorF& color) : color_(color) {}
    void SetColor(const d2d::ColorF& color) override { color_ = color; }
    d2d::ColorF GetColor() const override { return color_; }
    void SetOpacity(float opacity) override { opacity_ = opacity; }
    float GetOpacity() const override { return opacity_; }
    // The colour with the brush opacity folded into alpha.
    d2d::ColorF Effective() const { return {color_.r, color_.g, color_.b, color_.a * opacity_}; }

private:
    d2d::ColorF color_;
    float opacity_ = 1;
};

}
