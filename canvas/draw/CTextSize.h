#pragma once

// Whole-pixel width and height of measured text.
struct CTextSize {
    int width = 0;
    int height = 0;
};
