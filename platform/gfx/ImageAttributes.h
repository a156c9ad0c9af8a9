#pragma once

namespace gfx {

// What an image draw changes on the way: an opacity multiply of the alpha
// (GDI+'s colour matrix with only the alpha-to-alpha entry changed).
class ImageAttributes {
public:
    void SetAlphaScale(float scale) { alphaScale_ = scale < 0 ? 0 : (scale > 1 ? 1 : scale); }
    float AlphaScale() const { return alphaScale_; }

private:
    float alphaScale_ = 1.0f;
};

}
