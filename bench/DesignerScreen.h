#pragma once
// What the window benchmarks share about the designer on their private
// 1600 x 1000 X server: where it shows a page, how a page colour reads back
// as a screen pixel, and how their rounds are summed up.
#include "model/CColorRGBA.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace designerscreen {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// Where the document area shows the page's top left at 100% on this
// screen, with the panes at their default widths.
constexpr int kPageLeft = 276;
constexpr int kPageTop = 139;

// The page colour the screen shows as the pixel 0xRRGGBB.
inline CColorRGBA PageColour(unsigned long rgb)
{
    return CColorRGBA::FromRGBA(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255);
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The machine's one-minute load, shown beside the rounds it weighed on.
inline double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double oneMinute = 0;
    in >> oneMinute;
    return oneMinute;
}

}
