#pragma once
// Owning pointers for the Cairo surfaces and regions the window system hands out.
#include <cairo.h>
#include <memory>

namespace os {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoRegionDeleter {
    void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using RegionPtr = std::unique_ptr<cairo_region_t, CairoRegionDeleter>;

}
