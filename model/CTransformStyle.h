#pragma once
#include <cstdint>
#include <memory>

#include "model/CFloatPair.h"
#include "model/CTransformOrigin.h"
#include "model/CTranslateValue.h"

// A CSS transform. Absent parts (null) are not written. The version counts
// rebuilds of the element's transform cache. Copies are made with
// CopyTransformStyle.
struct CTransformStyle {
    std::int32_t version = 0;
    float transitionTime = -1.0f;  // seconds; written when 0 or more
    CTransformOrigin origin;
    std::unique_ptr<CTranslateValue> translate;
    float rotate = 0.0f;  // degrees
    std::unique_ptr<CFloatPair> scale;
    std::unique_ptr<CFloatPair> skew;  // degrees
};
