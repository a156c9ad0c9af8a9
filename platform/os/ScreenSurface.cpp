#include "platform/os/ScreenSurface.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace os {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The whole mapping, handed back when the surface goes, and the huge-page
// aligned pixels inside it.
struct Mapping {
    void* start;
    std::size_t length;
    unsigned char* pixels;
    std::size_t pixelBytes;  // whole huge pages: the size class
};

const cairo_user_data_key_t kMappingKey{};

// The last mapping freed, waiting to be handed out again. Surfaces may go on
// any thread that held a reference.
std::atomic<Mapping*> keptMapping{nullptr};

std::size_t RoundToHugePages(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

void Unmap(Mapping* mapping)
{
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Keeps the mapping for the next buffer; the one kept before goes.
void Release(void* data)
{
    if (Mapping* previous = keptMapping.exchange(static_cast<Mapping*>(data)))
        Unmap(previous);
}

// The kept mapping when it is of that size class; a kept one of another
// class stays kept, unless another was kept meanwhile.
Mapping* TakeKept(std::size_t pixelBytes)
{
    Mapping* kept = keptMapping.exchange(nullptr);
    if (!kept || kept->pixelBytes == pixelBytes)
        return kept;
    Mapping* none = nullptr;
    if (!keptMapping.compare_exchange_strong(none, kept))
        Unmap(kept);
    return nullptr;
}

// Pixels at a huge-page boundary inside a mapping one huge page longer than
// asked, so that each whole huge page of them can be one; null on failure.
Mapping* MapHugePixels(std::size_t pixelBytes)
{
    const std::size_t length = pixelBytes + kHugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    const auto aligned = (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1);
    auto* pixels = reinterpret_cast<unsigned char*>(aligned);
    // Only advice: without huge pages the mapping is an ordinary one.
    madvise(pixels, pixelBytes, MADV_HUGEPAGE);
    return new Mapping{start, length, pixels, pixelBytes};
}

// A fresh mapping is zeroed by the kernel; one handed out again is cleared
// only when the caller reads it before painting it all.
Mapping* AcquireMapping(std::size_t bytes, ScreenPixels contents)
{
    const std::size_t pixelBytes = RoundToHugePages(bytes);
    Mapping* mapping = TakeKept(pixelBytes);
    if (!mapping)
        return MapHugePixels(pixelBytes);
    if (contents == ScreenPixels::Transparent)
        std::memset(mapping->pixels, 0, bytes);
    return mapping;
}

}

cairo_surface_t* CreateScreenSurface(int width, int height, ScreenPixels contents)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (width <= 0 || height <= 0 || stride <= 0 || bytes < kHugePage)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    Mapping* mapping = AcquireMapping(bytes, contents);
    if (!mapping)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(mapping->pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_set_user_data(surface, &kMappingKey, mapping, &Release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        Unmap(mapping);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}
