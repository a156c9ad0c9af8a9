#pragma once
#include <cstdint>

#include "model/CUnitValue.h"

// Keyword bits of a background position or transform origin axis; the same
// codes (with Width and Height) key the resizer's edits.
struct PositionKey {
    static constexpr std::int32_t None = 0;  // use the length
    static constexpr std::int32_t Left = 1;
    static constexpr std::int32_t Top = 2;
    static constexpr std::int32_t Right = 4;
    static constexpr std::int32_t Bottom = 8;
    static constexpr std::int32_t Center = 16;
    static constexpr std::int32_t Width = 100;
    static constexpr std::int32_t Height = 101;
};

// One axis of a background position or of a transform origin.
struct CBackgroundPosition {
    std::int32_t keyword = PositionKey::None;
    CUnitValue length;
};
