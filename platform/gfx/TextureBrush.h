#pragma once
// Fills with a bitmap whose top-left pixel lies on the caller's (0, 0),
// tiled or clamped; an optional transform places the image.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/WrapMode.h"

namespace gfx {

class TextureBrush : public Brush {
public:
    // The bitmap must outlive the brush.
    TextureBrush(const Bitmap& image, WrapMode wrap = WrapMode::Tile);
    void SetTransform(const Matrix& m) { transform_ = m; }
    void TranslateTransform(float dx, float dy) { transform_.Translate(dx, dy); }
    void ApplyTo(cairo_t* cr, double pixelShift) const override;

private:
    const Bitmap& image_;
    WrapMode wrap_;
    Matrix transform_;
};

}
