#pragma once
// The 8-bit coverage of one filled or stroked shape in device pixels,
// rendered once and composited again wherever the same shape falls at the
// same sub-pixel position.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumenor {

struct CoverageMask {
    // The top-left pixel relative to the whole-pixel anchor it was rendered
    // for.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // width x height covers, row after row.
    std::vector<std::uint8_t> covers;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::size_t Bytes() const { return covers.size(); }
};

}
