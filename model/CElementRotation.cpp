/*
 * Works out how far each corner of an element's box moves under its skew, scale, rotation and
 * translation. The transform comes from the element's style table or from the caller, and the box
 * and origin must be set before the outline is built. Building refreshes the flags that the
 * per-corner calculation reads, then runs it for the four corners.
 */
#include "model/CElementRotation.h"

#include <cmath>

#include "model/CElemeBaseAttrModel.h"

namespace {

constexpr float Pi = 3.1415926f;

float Radians(float degrees)
{
    return degrees * Pi / 180.0f;
}

}

CElementRotation::CElementRotation(const CElemeBaseAttrModel* element)
    : element_(element)
{
    const CStyleTable* style = element ? element->GetStyleTable() : nullptr;
    if (style && style->transform)
        transform_ = style->transform.get();
}

// Replaces the transform taken from the style table. Only the pointer is kept, so the object must
// outlive its use here; null makes BuildOutline return null.
void CElementRotation::SetTransform(const CTransformStyle* transform)
{
    transform_ = transform;
}

void CElementRotation::SetBox(float left, float top, float width, float height, float originX, float originY)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    originX_ = originX;
    originY_ = originY;
}

std::unique_ptr<CElemeOutline> CElementRotation::BuildOutline()
{
    if (!transform_)
        return nullptr;
    hasRotate_ = transform_->rotate != 0.0f;
    hasScale_ = transform_->scale && !(transform_->scale->x == 0.0f && transform_->scale->y == 0.0f);
    hasSkew_ = transform_->skew && !(transform_->skew->x == 0.0f && transform_->skew->y == 0.0f);

    // Clockwise from the top left; displacement[i] belongs to corner i.
    const CFloatPair corners[4] = {
        {left_, top_},
        {left_ + width_, top_},
        {left_ + width_, top_ + height_},
        {left_, top_ + height_},
    };
    outline_ = CElemeOutline();
    for (int i = 0; i < 4; ++i)
        outline_.displacement[i] = Displace(corners[i]);
    return std::make_unique<CElemeOutline>(outline_);
}

CFloatPair CElementRotation::Displace(CFloatPair corner) const
{
    CFloatPair moved{0.0f, 0.0f};
    if (hasSkew_) {
        const float dx = corner.x - originX_;
        const float dy = corner.y - originY_;
        if (dx != 0.0f || dy != 0.0f) {
            if (transform_->skew->x > 0.0f)
                moved.x = std::tan(Radians(transform_->skew->x)) * dy;
            if (transform_->skew->y > 0.0f)
                moved.y = std::tan(Radians(transform_->skew->y)) * dx;
            // The scale and rotate steps start from the skewed corner, so the order of the steps
            // affects the result.
            corner.x += moved.x;
            corner.y += moved.y;
        }
    }
    if (hasScale_) {
        const float sx = transform_->scale->x;
        const float sy = transform_->scale->y;
        // A factor of 1.5 on a corner 100 right of the origin adds 50.
        const float ax = sx > 0.0f ? (sx - 1.0f) * (corner.x - originX_) : 0.0f;
        const float ay = sy > 0.0f ? (sy - 1.0f) * (corner.y - originY_) : 0.0f;
        moved.x += ax;
        moved.y += ay;
        corner.x += ax;
        corner.y += ay;
    }
    if (hasRotate_) {
        // Clockwise on the screen, where y grows downwards.
        const float dx = corner.x - originX_;
        const float dy = corner.y - originY_;
        if (dx != 0.0f || dy != 0.0f) {
            const float angle = Radians(transform_->rotate);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // Subtracting dx and dy leaves just the shift: at 90 degrees a corner at (10, 0) from
            // the origin shifts by about (-10, 10).
            moved.x += dx * c - dy * s - dx;
            moved.y += dx * s + dy * c - dy;
        }
    }
    if (transform_->translate) {
        moved.x += static_cast<float>(transform_->translate->x.intPart);
        moved.y += static_cast<float>(transform_->translate->y.intPart);
    }
    return moved;
}
