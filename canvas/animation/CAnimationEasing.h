#pragma once
// The eased progress of a preview, precomputed per millisecond from the
// timing function's cubic Bezier curve, so a frame costs one lookup.
#include <string>
#include <vector>

class CAnimationEasing {
public:
    // Longer animations preview linearly.
    static constexpr float kLongestTableMs = 5000.0f;

    // The table for a timing text over total milliseconds: empty for linear
    // timing (and any unknown text) and above the longest table.
    static std::vector<float> BuildTable(const std::wstring& timing, float totalMs);
    // The eased time of ms: table[ms] x total inside the table, else ms.
    static float EasedTime(const std::vector<float>& table, float totalMs, int ms);
};
