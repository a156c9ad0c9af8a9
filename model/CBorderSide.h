#pragma once
#include <cstdint>

#include "model/CColorRGBA.h"
#include "model/CUnitValue.h"

// Border line style codes; any other value is written as "None".
struct BorderLine {
    static constexpr std::int32_t Unset = -1;
    static constexpr std::int32_t Solid = 0;
    static constexpr std::int32_t Dashed = 1;
    static constexpr std::int32_t Dotted = 2;
};

// One border side.
class CBorderSide {
public:
    CUnitValue width;
    std::int32_t style = BorderLine::Unset;
    CColorRGBA color;

    // Not drawn: negative style, unset width or unset colour.
    bool IsNone() const;
    // Two sides that are both none are equal whatever else they hold.
    bool Equals(const CBorderSide& other) const;
};
