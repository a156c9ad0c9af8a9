#pragma once
// Image surfaces for the window system's own pixels: the composed screen,
// top-level back buffers. A new screen-sized buffer costs one page fault per
// 4 KiB page when it is first painted, which at start-up is more than the
// painting itself; one of at least a huge page is therefore mapped on its own
// and offered huge pages, so it faults a few times instead of hundreds.
#include <cairo.h>

namespace os {

// A zeroed (transparent) ARGB32 surface of that size, as
// cairo_image_surface_create makes one.
cairo_surface_t* CreateScreenSurface(int width, int height);

}
