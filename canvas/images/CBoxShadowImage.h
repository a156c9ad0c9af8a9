#pragma once
// Renders an element's CSS box shadow into a 32-bit image: the shadow shape
// in the shadow colour, blurred, with the area under the element made
// transparent. That area is marked with a key colour unlike the shadow
// colour; every pixel of exactly that colour loses its alpha at the end.
// The image's origin is the shadow rectangle's top-left corner minus the
// blur radius on each axis.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <array>
#include <memory>

struct CShadowStyle;
struct CStyleTable;

class CBoxShadowImage {
public:
    static constexpr int kCandidateCount = 10;
    static constexpr int kKeyThreadCount = 4;

    // Ten candidate key colours, alpha 0, each of red, green and blue drawn
    // % 255 from a generator with a fixed seed: the same ten for every
    // shadow. The style record is borrowed.
    explicit CBoxShadowImage(CStyleTable* style);

    void SetSize(float x, float y, float elementWidth, float elementHeight);
    // A new image, or null without a shadow, when the image would be empty
    // or larger than the pixel limit, or when the blur fails.
    std::unique_ptr<gfx::Bitmap> Render();
    // The first candidate whose colour differs from the shadow colour's;
    // the last candidate when none does.
    gfx::Color PickKeyColour() const;

private:
    // Clears the alpha of every pixel of the key's colour, on
    // kKeyThreadCount bands of rows.
    static void ClearKey(gfx::Bitmap& image, gfx::Color key);

    float x_ = 0;
    float y_ = 0;
    float shadowWidth_ = 0;
    float shadowHeight_ = 0;
    const CShadowStyle* shadow_;
    CStyleTable* style_;
    std::array<gfx::Color, kCandidateCount> candidates_;
};
