#pragma once
#include "canvas/draw/CDrawColor.h"

// Colour, dash code and whole-pixel width of a line drawn with per-call
// native objects.
struct CDrawLineStyle {
    CDrawColor color;
    int dash = 0;
    int width = 1;
};
