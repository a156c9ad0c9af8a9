#pragma once
// One part of what a present shows: the pixels of a surface over an area of
// the screen. The pieces of a frame do not overlap and together make up the
// whole screen.
#include "platform/os/SurfacePtr.h"
#include "platform/os/WinTypes.h"

#include <cairo.h>

namespace os {

struct ScreenPiece {
    cairo_surface_t* pixels = nullptr;  // premultiplied ARGB
    POINT origin;                       // where the surface's top-left pixel shows
    RegionPtr area;                     // screen coordinates
};

}
