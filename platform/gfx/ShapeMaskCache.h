#pragma once
// Coverage masks (8-bit alpha) of filled and stroked paths, each rendered
// once and afterwards only composited, so that boxes of one shape drawn
// frame after frame skip Cairo's path filling and stroking. A mask is kept
// under its key: the exact outline in device pixels relative to a
// whole-pixel anchor, and how it is filled or stroked. The mask is rendered
// from the key alone, so a key found always gives the pixels a fresh
// rendering would give, and boxes of one shape at whole-pixel steps share a
// mask. Past the byte limit the cache starts empty again (a mask larger
// than the limit is kept alone).
#include <cairo.h>
#include <cstddef>
#include <pixman.h>
#include <unordered_map>
#include <vector>

namespace gfx {

class ShapeMaskCache {
public:
    struct Mask {
        cairo_surface_t* surface = nullptr;
        // The surface's pixels, for compositing them without Cairo; made
        // by the cache.
        pixman_image_t* pixels = nullptr;
        // The surface's top-left relative to the anchor of its key.
        int left = 0;
        int top = 0;
    };

    static constexpr std::size_t kDefaultByteLimit = std::size_t(16) << 20;

    explicit ShapeMaskCache(std::size_t byteLimit = kDefaultByteLimit) : byteLimit_(byteLimit) {}
    ~ShapeMaskCache();
    ShapeMaskCache(const ShapeMaskCache&) = delete;
    ShapeMaskCache& operator=(const ShapeMaskCache&) = delete;

    // The mask kept under the key, or null.
    const Mask* Find(const std::vector<double>& key) const;
    // Keeps the mask under the key, taking over its surface reference (an
    // 8-bit alpha image surface).
    const Mask& Keep(std::vector<double> key, Mask mask);
    std::size_t Count() const { return masks_.size(); }
    std::size_t Bytes() const { return bytes_; }
    void Clear();

private:
    static void Release(Mask& mask);

    struct KeyHash {
        std::size_t operator()(const std::vector<double>& key) const;
    };

    std::unordered_map<std::vector<double>, Mask, KeyHash> masks_;
    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
};

}
