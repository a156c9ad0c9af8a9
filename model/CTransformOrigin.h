#pragma once
#include "model/CBackgroundPosition.h"

// Transform origin: centre on both axes, with pixel values that mark the
// position as not yet resolved.
class CTransformOrigin {
public:
    static constexpr float Unresolved = -2147483648.0f;

    CBackgroundPosition x;
    CBackgroundPosition y;

    CTransformOrigin();
};
