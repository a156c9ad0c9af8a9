#pragma once
// Image surfaces for the window system's own pixels: the composed screen,
// top-level back buffers, layered windows' pixels. A new screen-sized buffer
// costs one page fault per 4 KiB page when it is first painted, which at
// start-up is more than the painting itself; one of at least a huge page is
// therefore mapped on its own and offered huge pages, so it faults a few
// times instead of hundreds.
// Resizing a window replaces its buffers step by step, where each fresh
// mapping would be zeroed by the kernel again: the last one freed is kept
// and handed out again for the next buffer of its size class.
#include <cairo.h>

namespace os {

enum class ScreenPixels {
    // Every pixel starts transparent, as in cairo_image_surface_create.
    Transparent,
    // The caller replaces every pixel before reading any, so memory handed
    // out again is not cleared first.
    Overwritten,
};

// An ARGB32 surface of that size.
cairo_surface_t* CreateScreenSurface(int width, int height, ScreenPixels pixels = ScreenPixels::Transparent);

}
