#pragma once
#include "model/CTransformStyle.h"

class CElemeBaseAttrModel;

// An element's transform resolved against its box: where the box was, the
// origin in pixels and a copy of the transform. It belongs to `element`;
// other elements may point to it without owning it.
struct CTransformCache {
    CElemeBaseAttrModel* element = nullptr;
    float left = 0.0f;
    float top = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    CTransformStyle transform;
};
