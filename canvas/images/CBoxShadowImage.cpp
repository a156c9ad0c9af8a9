#include "canvas/images/CBoxShadowImage.h"

#include "canvas/images/CGaussianBlur.h"
#include "canvas/images/ImageSizeLimits.h"
#include "model/CStyleTable.h"
#include "model/helpers/ShapeHelpers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/SolidBrush.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;
constexpr std::minstd_rand::result_type kKeySeed = 1;

float PixelsOf(const CUnitValue& length)
{
    return std::isfinite(length.value) ? length.value : 0.0f;
}

// Fills the box, rounded with the record's radii against the reference size.
void FillShape(gfx::Graphics& graphics, CStyleTable* style, gfx::Color color, float x, float y, float width,
               float height, float referenceWidth, float referenceHeight)
{
    if (width <= 0 || height <= 0)
        return;
    gfx::GraphicsPath path(gfx::FillMode::Alternate);
    AddRoundRectPath(style, path, x, y, width, height, referenceWidth, referenceHeight, 1.0f);
    graphics.FillPath(gfx::SolidBrush(color), path);
}

gfx::Color Opaque(gfx::Color key)
{
    return gfx::Color(0xFF000000u | (key.argb & kRgbMask));
}

}

CBoxShadowImage::CBoxShadowImage(CStyleTable* style)
    : shadow_(style ? style->shadow.get() : nullptr), style_(style)
{
    // The key tints the anti-aliased pixels along the element's edge, so it
    // comes from a generator of the renderer's own: the C library's is shared
    // with cairo's caches on every thread, and the same shadow would come out
    // differently from one paint to the next.
    std::minstd_rand generator(kKeySeed);
    for (gfx::Color& candidate : candidates_) {
        const int red = int(generator() % 255);
        const int green = int(generator() % 255);
        const int blue = int(generator() % 255);
        candidate = gfx::Color(0, uint8_t(red), uint8_t(green), uint8_t(blue));
    }
}

void CBoxShadowImage::SetSize(float x, float y, float elementWidth, float elementHeight)
{
    x_ = x;
    y_ = y;
    const float spread = shadow_ ? PixelsOf(shadow_->spread) : 0.0f;
    // A spread below minus half the element leaves no shadow, never a
    // negative size.
    shadowWidth_ = std::max(elementWidth + 2 * spread, 0.0f);
    shadowHeight_ = std::max(elementHeight + 2 * spread, 0.0f);
}

gfx::Color CBoxShadowImage::PickKeyColour() const
{
    if (!shadow_)
        return candidates_.front();
    const CColorRGBA& colour = shadow_->color;
    for (const gfx::Color& candidate : candidates_) {
        if (candidate.R() != colour.red || candidate.G() != colour.green || candidate.B() != colour.blue)
            return candidate;
    }
    return candidates_.back();
}

std::unique_ptr<gfx::Bitmap> CBoxShadowImage::Render()
{
    if (!shadow_)
        return nullptr;
    const float blur = std::clamp(PixelsOf(shadow_->blur), 0.0f, CGaussianBlur::kMaxRadius);
    const float spread = PixelsOf(shadow_->spread);
    const float offsetX = PixelsOf(shadow_->offsetX);
    const float offsetY = PixelsOf(shadow_->offsetY);
    const float w = shadowWidth_;
    const float h = shadowHeight_;
    const double imageWidth = 2.0 * blur + w;
    const double imageHeight = 2.0 * blur + h;
    if (!FitsPixelLimit(imageWidth, imageHeight))
        return nullptr;

    gfx::Bitmap image(int(imageWidth), int(imageHeight), gfx::PixelFormat::Argb32);
    if (!image.IsValid())
        return nullptr;
    const gfx::Color key = PickKeyColour();
    {
        gfx::Graphics graphics(image);
        graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
        const CColorRGBA& c = shadow_->color;
        FillShape(graphics, style_, gfx::Color(c.alpha, c.red, c.green, c.blue), blur, blur, w, h, w, h);

        // The inner area stays out of the blur, so the shadow does not
        // darken where the element will cover it.
        const int left = SaturateToInt(2.0 * blur + 5 - offsetX);
        const int top = SaturateToInt(2.0 * blur + 2 - offsetY);
        const int right = SaturateToInt(image.Width() - 2.0 * blur - 5 - offsetX);
        const int bottom = SaturateToInt(image.Height() - 2.0 * blur - 2 - offsetY);
        FillShape(graphics, style_, Opaque(key), float(left), float(top), float((long long)right - left),
                  float((long long)bottom - top), w, h);
    }

    CGaussianBlur gaussian;
    gaussian.SetKeyColour(key);
    gaussian.SetRadius(blur);
    gaussian.SetSource(&image);
    std::unique_ptr<gfx::Bitmap> blurred = gaussian.Run();
    if (!blurred)
        return nullptr;
    {
        gfx::Graphics graphics(*blurred);
        graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
        const float boxWidth = w - 2 * spread;
        const float boxHeight = h - 2 * spread;
        FillShape(graphics, style_, Opaque(key), blur - offsetX + spread, blur - offsetY + spread, boxWidth, boxHeight,
                  boxWidth, boxHeight);
    }
    ClearKey(*blurred, key);
    return blurred;
}
