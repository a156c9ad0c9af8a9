#include "platform/os/ScreenSurface.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace os {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The whole mapping, handed back when the surface goes.
struct Mapping {
    void* start;
    std::size_t length;
};

const cairo_user_data_key_t kMappingKey{};

void Unmap(void* data)
{
    auto* mapping = static_cast<Mapping*>(data);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Pixels at a huge-page boundary inside a mapping one huge page longer than
// asked, so that each whole huge page of them can be one; null on failure.
unsigned char* MapHugePixels(std::size_t bytes, Mapping* mapping)
{
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    mapping->length = rounded + kHugePage;
    mapping->start = mmap(nullptr, mapping->length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping->start == MAP_FAILED)
        return nullptr;
    const auto aligned = (reinterpret_cast<std::uintptr_t>(mapping->start) + kHugePage - 1) & ~(kHugePage - 1);
    auto* pixels = reinterpret_cast<unsigned char*>(aligned);
    // Only advice: without huge pages the mapping is an ordinary one.
    madvise(pixels, rounded, MADV_HUGEPAGE);
    return pixels;
}

}

cairo_surface_t* CreateScreenSurface(int width, int height)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (width <= 0 || height <= 0 || stride <= 0 || bytes < kHugePage)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* mapping = new Mapping{};
    unsigned char* pixels = MapHugePixels(bytes, mapping);
    if (!pixels) {
        delete mapping;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_set_user_data(surface, &kMappingKey, mapping, &Unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        Unmap(mapping);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}
