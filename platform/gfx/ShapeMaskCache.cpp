/*
 * Keeps rendered masks in a hash map and counts the bytes of their surfaces against a limit.
 * Callers try Find first and, on a miss, hand a freshly rendered surface to Keep, which wraps its
 * pixels for pixman and may empty the whole map to make room. Pointers and references from earlier
 * calls therefore do not survive a Keep that clears.
 */
#include "platform/gfx/ShapeMaskCache.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace gfx {
namespace {

// Counts padded rows: a 10-pixel row with a 12-byte stride and height 5 costs 60 bytes.
std::size_t SurfaceBytes(cairo_surface_t* surface)
{
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

// The image borrows the surface's memory instead of copying it, so the surface must outlive it.
pixman_image_t* PixelsOf(cairo_surface_t* surface)
{
    return pixman_image_create_bits(PIXMAN_a8, cairo_image_surface_get_width(surface),
                                    cairo_image_surface_get_height(surface),
                                    reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                                    cairo_image_surface_get_stride(surface));
}

}

ShapeMaskCache::~ShapeMaskCache()
{
    Clear();
}

std::size_t ShapeMaskCache::KeyHash::operator()(const std::vector<double>& key) const
{
    std::size_t hash = key.size();
    for (double value : key) {
        // Keys hold no negative zero (the makers add 0.0), so equal keys
        // have equal bits.
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        hash ^= std::hash<std::uint64_t>()(bits) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    }
    return hash;
}

const ShapeMaskCache::Mask* ShapeMaskCache::Find(const std::vector<double>& key) const
{
    auto found = masks_.find(key);
    return found == masks_.end() ? nullptr : &found->second;
}

const ShapeMaskCache::Mask& ShapeMaskCache::Keep(std::vector<double> key, Mask mask)
{
    const std::size_t bytes = SurfaceBytes(mask.surface);
    // With a limit of 100, 60 held and 50 arriving, everything goes and 50 remain.
    if (bytes_ + bytes > byteLimit_)
        Clear();
    bytes_ += bytes;
    mask.pixels = PixelsOf(mask.surface);
    auto [where, added] = masks_.emplace(std::move(key), mask);
    // The key was already present: the old mask's bytes and references go before the new one takes
    // its place.
    if (!added) {
        bytes_ -= SurfaceBytes(where->second.surface);
        Release(where->second);
        where->second = mask;
    }
    return where->second;
}

void ShapeMaskCache::Release(Mask& mask)
{
    // The pixman image goes first because it points into the surface's memory.
    if (mask.pixels)
        pixman_image_unref(mask.pixels);
    cairo_surface_destroy(mask.surface);
    mask = {};
}

void ShapeMaskCache::Clear()
{
    for (auto& [key, mask] : masks_)
        Release(mask);
    masks_.clear();
    bytes_ = 0;
}

}
