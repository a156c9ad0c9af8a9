#pragma once
#include <cstdint>

#include "model/CBorderSide.h"

// The border part of a style record. With allSides set the page writer emits
// one `border` declaration from the top side. The canvas reads
// defaultBorder when it draws a box.
struct CBorderStyle {
    std::int32_t allSides = 0;
    CBorderSide top;
    CBorderSide right;
    CBorderSide bottom;
    CBorderSide left;
    std::int32_t defaultBorder = 1;
};
