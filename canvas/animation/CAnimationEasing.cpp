/*
 * Turns a CSS timing keyword into a table of eased progress with one slot per millisecond. The
 * curve is sampled by its parameter, each sample is stored at the slot its x falls on, and slots
 * that no sample hits are filled from their neighbours.
 */
#include "canvas/animation/CAnimationEasing.h"

#include "model/helpers/TextHelpers.h"

namespace {

struct CurvePoints {
    const wchar_t* timing;
    float x1, y1, x2, y2;
};

constexpr CurvePoints kCurves[] = {
    {L"ease", 0.25f, 0.1f, 0.25f, 1.0f},
    {L"ease-in", 0.42f, 0.0f, 1.0f, 1.0f},
    {L"ease-out", 0.0f, 0.0f, 0.58f, 1.0f},
    {L"ease-in-out", 0.42f, 0.0f, 0.58f, 1.0f},
};

const CurvePoints* FindCurve(const std::wstring& timing)
{
    const std::wstring key = LowerCaseAZ(TrimText(timing));
    for (const CurvePoints& curve : kCurves)
        if (key == curve.timing)
            return &curve;
    return nullptr;
}

// One coordinate of a cubic Bezier whose end points are fixed at 0 and 1, so just the two inner
// control values are passed.
float Bernstein(float t, float p1, float p2)
{
    const float u = 1.0f - t;
    return 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t;
}

// Entries between two written slots take the mean of their predecessor and
// the later slot, in increasing order.
void FillGap(std::vector<float>& table, int from, int to)
{
    // With 0.2 in slot 4 and 0.6 in slot 7, slot 5 gets 0.4 and slot 6 gets 0.5.
    for (int i = from + 1; i < to; ++i)
        table[i] = (table[i - 1] + table[to]) / 2.0f;
}

}

std::vector<float> CAnimationEasing::BuildTable(const std::wstring& timing, float totalMs)
{
    const CurvePoints* curve = FindCurve(timing);
    // Below 1 ms the table would have no slots, and the last-slot index used further down would be
    // invalid.
    if (!curve || totalMs > kLongestTableMs || totalMs < 1.0f)
        return {};
    const int n = int(totalMs);
    std::vector<float> table(std::size_t(n), 0.0f);
    // The curve starts at slot 0 with 0, so the first point averages in.
    int previousSlot = 0;
    float previousValue = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        const float x = Bernstein(t, curve->x1, curve->x2);
        const float y = Bernstein(t, curve->y1, curve->y2);
        // For ease-in over 1000 ms, i = 500 gives x = 0.6575 and y = 0.5, so slot 657 holds 0.5.
        int k = int(float(n) * x);
        if (k >= n)
            k = n - 1;
        if (k < previousSlot)
            continue;
        float value = y;
        if (k == previousSlot)
            value = (y + previousValue) / 2.0f;
        table[std::size_t(k)] = value;
        if (k > previousSlot + 1)
            FillGap(table, previousSlot, k);
        previousSlot = k;
        previousValue = value;
    }
    // Samples stop short of t = 1, so an unreached last slot is set to full progress.
    if (previousSlot != n - 1) {
        table[std::size_t(n - 1)] = 1.0f;
        FillGap(table, previousSlot, n - 1);
    }
    return table;
}

float CAnimationEasing::EasedTime(const std::vector<float>& table, float totalMs, int ms)
{
    if (ms >= 0 && std::size_t(ms) < table.size())
        return table[std::size_t(ms)] * totalMs;
    return float(ms);
}
