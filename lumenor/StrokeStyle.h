/*
 * Keeps stroke properties and dash lengths as given and returns copies of them. ParamsFor reads a
 * style through those same getters and turns it into rasteriser terms, taking dash lengths as
 * multiples of the stroke width.
 */
#pragma once
#include "lumenor/ID2D1StrokeStyle.h"
#include "lumenor/PixelCanvas.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class StrokeStyle : public RefCounted<ID2D1StrokeStyle> {
public:
    StrokeStyle(const d2d::StrokeStyleProperties& properties, std::vector<float> dashes)
        : properties_(properties), dashes_(std::move(dashes))
    {
    }
    d2d::StrokeStyleProperties GetProperties() const override { return properties_; }
    std::vector<float> GetDashes() const override { return dashes_; }

    // The rasteriser's stroke for a width; null style means solid, flat, miter.
    static StrokeParams ParamsFor(const ID2D1StrokeStyle* style, float width);

private:
    d2d::StrokeStyleProperties properties_;
    std::vector<float> dashes_;
};

}
