#pragma once
// Puts the screen together: the desktop colour, then every visible top-level
// window from the bottom of the z-order up, each with its constant alpha and
// (for per-pixel layered windows) its own premultiplied alpha.
#include "platform/os/WinTypes.h"

#include <cairo.h>
#include <cstddef>
#include <optional>
#include <vector>

namespace os {

struct CompositorLayer {
    cairo_surface_t* pixels = nullptr;  // premultiplied ARGB
    RECT rect;                          // screen position and size
    double alpha = 1.0;
    // Ordinary windows are opaque: their pixels replace what is below.
    bool opaque = false;
};

class Compositor {
public:
    static constexpr COLORREF kDesktopColour = RGB(58, 110, 165);

    // Composes only the area (screen coordinates) into target, whose
    // top-left pixel shows at origin on the screen; the rest of target keeps
    // its pixels.
    void Compose(cairo_surface_t* target, const std::vector<CompositorLayer>& bottomToTop, const cairo_region_t* area,
                 POINT origin = {}) const;
    // The topmost opaque window over the whole of area, which hides every
    // layer below it there.
    static std::optional<std::size_t> TopmostCover(const std::vector<CompositorLayer>& bottomToTop, const RECT& area);
};

}
