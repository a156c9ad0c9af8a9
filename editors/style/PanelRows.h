#pragma once
// What the style sub-panels share: their row places, and the pixel length
// a value box holds.
#include "model/CUnitValue.h"
#include "platform/os/WinTypes.h"

class CUWndElemeValue;

namespace panelrows {

constexpr int kLeft = 10;
constexpr int kFirstTop = 32;
constexpr int kRowHeight = 25;
constexpr int kRowStep = 35;
constexpr os::COLORREF kBack = os::RGB(246, 246, 246);

// Row `row` of a panel `width` wide.
os::RECT Row(int width, int row);
// The box's pixel length of 0 or more (both value words equal), else unset.
CUnitValue ReadPixels(const CUWndElemeValue& box);

}
