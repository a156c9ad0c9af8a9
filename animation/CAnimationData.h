#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "animation/KeyFrames.h"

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

    // Appends the animation declarations (each value followed by the suffix,
    // "!important" or nothing) and the keyframes blocks; with the vendor
    // prefix setting on, both again for each vendor prefix.
    void WriteCss(std::wstring& declarations, std::wstring& keyframesText, const std::wstring& suffix) const;
    // One "@<prefix>keyframes name{...}" block in the stored keyframe order;
    // transform parts of a keyframe join in one declaration after the others.
    void WriteKeyframesCss(std::wstring& keyframesText, const std::wstring& prefix) const;
};
