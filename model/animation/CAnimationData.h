#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "model/animation/KeyFrames.h"

// One animation: CSS animation settings and its keyframes. Copying copies
// every field and the keyframes with their property values.
struct CAnimationData {
    std::wstring name;
    float duration = 0.0f;  // seconds
    std::wstring timing;
    float delay = 0.0f;
    std::int32_t iterationCount = 0;  // negative: infinite
    std::wstring direction;
    std::wstring playState;
    std::wstring fillMode;
    std::list<KeyFrames> keyframes;

    // Appends a copy; the pointer stays valid while the keyframe is kept.
    KeyFrames* AddKeyFrame(const KeyFrames& keyframe);
    // The first keyframe whose id is exactly `id`, or null.
    KeyFrames* FindKeyFrame(const std::wstring& id);
};
