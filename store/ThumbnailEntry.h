#pragma once
#include <cstdint>

#include "platform/gfx/Bitmap.h"

// A template's or plug-in's picture for the component panes, with the
// offsets that centre it in a 50 x 50 cell.
struct ThumbnailEntry {
    gfx::Bitmap bitmap;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
