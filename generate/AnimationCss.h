#pragma once
// The CSS of an animation: its declarations and its keyframes blocks.
#include <string>

struct CAnimationData;

// Appends the animation declarations (each value followed by the suffix,
// "!important" or nothing) and the keyframes blocks; with the vendor prefix
// setting on, both again for each vendor prefix.
void WriteAnimationCss(const CAnimationData& animation, std::wstring& declarations, std::wstring& keyframesText,
                       const std::wstring& suffix);
// One "@<prefix>keyframes name{...}" block in the stored keyframe order;
// transform parts of a keyframe join in one declaration after the others.
void WriteKeyframesCss(const CAnimationData& animation, std::wstring& keyframesText, const std::wstring& prefix);
