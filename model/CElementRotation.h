#pragma once
#include <memory>

#include "model/CElemeOutline.h"
#include "model/CTransformStyle.h"

class CElemeBaseAttrModel;

// Computes where the four corners of a box end up under a transform (skew,
// then scale, then rotation, then translation) about an origin. A stack
// object used while one outline is computed.
class CElementRotation {
public:
    // Takes the transform of the element's style when it has one.
    explicit CElementRotation(const CElemeBaseAttrModel* element = nullptr);

    void SetTransform(const CTransformStyle* transform);
    void SetBox(float left, float top, float width, float height, float originX, float originY);
    // The four corner displacements in page units (version 0), or null
    // without a transform. The caller owns the outline.
    std::unique_ptr<CElemeOutline> BuildOutline();

private:
    CFloatPair Displace(CFloatPair corner) const;

    const CElemeBaseAttrModel* element_ = nullptr;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    float left_ = 0.0f;
    float top_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    const CTransformStyle* transform_ = nullptr;
    CElemeOutline outline_;
    bool hasScale_ = false;
    bool hasSkew_ = false;
    bool hasRotate_ = false;
};
