/*
 * Computes the two blur passes over bands of 32-bit pixel rows. The vertical pass first tries
 * BlurRowsFromPlanes, which unpacks the band's rows and their neighbours once; failing that, it
 * decodes pixels anew for each tap. Both passes add weighted channels into a LineSums, and
 * OutputPixel turns the sums into a pixel. The kernel and the last row and column must be set
 * before a pass starts. Source and target must be separate buffers, because bands read
 * neighbouring rows that other bands own.
 */
#include "canvas/images/CGaussianBlur.h"

#include <algorithm>
#include <cstdint>

// Both passes accumulate one output line at a time over plain float arrays,
// so the inner loops run across pixels and vectorise.

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

// Channel sums of one output line. A transparent neighbour counts as white
// and marks the pixel as partly transparent.
struct LineSums {
    explicit LineSums(size_t size) : a(size), r(size), g(size), b(size), partial(size) {}
    void Clear()
    {
        std::fill(a.begin(), a.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        std::fill(g.begin(), g.end(), 0.0f);
        std::fill(b.begin(), b.end(), 0.0f);
        std::fill(partial.begin(), partial.end(), uint8_t(0));
    }
    std::vector<float> a, r, g, b;
    std::vector<uint8_t> partial;
};

// A line's pixels split into channel planes (transparent pixels as white).
struct Planes {
    explicit Planes(size_t size) : a(size), r(size), g(size), b(size), clear(size) {}
    // Alpha is the top byte, then red, green and blue. 0x80FF0000 is stored as alpha 128, red 255,
    // green 0, blue 0; 0x00FF0000 as alpha 0 and 255 in all three colours, with clear set to 1.
    void Set(size_t i, uint32_t pixel)
    {
        const uint32_t alpha = pixel >> 24;
        const bool transparent = alpha == 0;
        a[i] = float(alpha);
        r[i] = transparent ? 255.0f : float((pixel >> 16) & 0xFF);
        g[i] = transparent ? 255.0f : float((pixel >> 8) & 0xFF);
        b[i] = transparent ? 255.0f : float(pixel & 0xFF);
        clear[i] = transparent;
    }
    std::vector<float> a, r, g, b;
    std::vector<uint8_t> clear;
};

// Truncates, so 254.9 gives 254. The upper test comes before the conversion because a float beyond
// the uint32_t range has no defined result there.
uint32_t ToByte(float value)
{
    return value >= 255.0f ? 255u : uint32_t(std::max(value, 0.0f));
}

// The sums are those of the window around own, the pass's input pixel. An opaque pixel with no
// fully transparent one in its window gets alpha 255 outright, since rounding could leave the sum
// just under 255 and truncation would make it 254. Otherwise the summed alpha is raised by 1.3:
// 200 gives 260, which is capped at 255.
uint32_t OutputPixel(uint32_t own, gfx::Color key, float a, float r, float g, float b, bool partial)
{
    // The test looks at the pixel itself, so a key pixel keeps its own alpha too and is found
    // again by the second pass, yet it still counts in the sums of its neighbours.
    if ((own & kRgbMask) == (key.argb & kRgbMask))
        return own;
    partial = partial || (own >> 24) != 255;
    const uint32_t alpha = partial ? ToByte(a * 1.3f) : 255u;
    return alpha << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
}

}

bool CGaussianBlur::BlurRowsFromPlanes(const uint32_t* source, uint32_t* target, int firstRow, int endRow) const
{
    // Beyond this the band's rows are read pixel by pixel for every tap.
    constexpr size_t kPlaneBudget = size_t(64) << 20;
    const int width = lastColumn_ + 1;
    const int reach = int(radius_);
    // Rows the band's taps can reach. For rows 10 to 19 with a reach of 3 in a 100-row image these
    // are rows 7 to 22, 16 rows in all.
    const int top = std::max(firstRow - reach, 0);
    const int bottom = std::min(endRow - 1 + reach, lastRow_);
    const size_t rows = size_t(bottom - top + 1);
    const size_t cells = rows * size_t(width);
    // A cell takes 17 bytes with 4-byte floats, so the budget holds 3,947,580 cells. The refusal
    // comes before the target is touched, so the caller can do the whole band the other way.
    if (cells * (4 * sizeof(float) + 1) > kPlaneBudget)
        return false;
    Planes planes(cells);
    for (int y = top; y <= bottom; ++y) {
        const uint32_t* row = source + size_t(y) * size_t(width);
        const size_t base = size_t(y - top) * size_t(width);
        for (int x = 0; x < width; ++x)
            planes.Set(base + size_t(x), row[x]);
    }
    LineSums sums{size_t(width)};
    for (int y = firstRow; y < endRow; ++y) {
        sums.Clear();
        float* __restrict sa = sums.a.data();
        float* __restrict sr = sums.r.data();
        float* __restrict sg = sums.g.data();
        float* __restrict sb = sums.b.data();
        uint8_t* __restrict partial = sums.partial.data();
        for (int k = -reach; k <= reach; ++k) {
            const float weight = kernel_[size_t(k + reach)];
            // Taps beyond the image repeat its edge row: for y 0 and k -3 row 0 is read. The
            // clamped row lies between top and bottom, so subtracting top gives its place in the
            // planes.
            const size_t base = size_t(std::clamp(y + k, 0, lastRow_) - top) * size_t(width);
            const float* __restrict pa = planes.a.data() + base;
            const float* __restrict pr = planes.r.data() + base;
            const float* __restrict pg = planes.g.data() + base;
            const float* __restrict pb = planes.b.data() + base;
            const uint8_t* __restrict clear = planes.clear.data() + base;
            for (int x = 0; x < width; ++x)
                sa[x] += pa[x] * weight;
            for (int x = 0; x < width; ++x)
                sr[x] += pr[x] * weight;
            for (int x = 0; x < width; ++x)
                sg[x] += pg[x] * weight;
            for (int x = 0; x < width; ++x)
                sb[x] += pb[x] * weight;
            for (int x = 0; x < width; ++x)
                partial[x] |= clear[x];
        }
        const uint32_t* own = source + size_t(y) * size_t(width);
        uint32_t* out = target + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(x);
            out[x] = OutputPixel(own[x], key_, sa[i], sr[i], sg[i], sb[i], partial[i] != 0);
        }
    }
    return true;
}

void CGaussianBlur::BlurRowsVertically(const uint32_t* source, uint32_t* target, int firstRow, int endRow) const
{
    // A band is empty when the image has fewer rows than there are threads; it must be caught
    // before the plane pass computes its row range.
    if (endRow <= firstRow || BlurRowsFromPlanes(source, target, firstRow, endRow))
        return;
    const int width = lastColumn_ + 1;
    const int reach = int(radius_);
    LineSums sums{size_t(width)};
    for (int y = firstRow; y < endRow; ++y) {
        sums.Clear();
        for (int k = -reach; k <= reach; ++k) {
            const float weight = kernel_[size_t(k + reach)];
            const uint32_t* row = source + size_t(std::clamp(y + k, 0, lastRow_)) * size_t(width);
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = row[x];
                const uint32_t alpha = pixel >> 24;
                const bool transparent = alpha == 0;
                sums.a[size_t(x)] += float(alpha) * weight;
                sums.r[size_t(x)] += (transparent ? 255.0f : float((pixel >> 16) & 0xFF)) * weight;
                sums.g[size_t(x)] += (transparent ? 255.0f : float((pixel >> 8) & 0xFF)) * weight;
                sums.b[size_t(x)] += (transparent ? 255.0f : float(pixel & 0xFF)) * weight;
                sums.partial[size_t(x)] |= uint8_t(transparent);
            }
        }
        const uint32_t* own = source + size_t(y) * size_t(width);
        uint32_t* out = target + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(x);
            out[x] = OutputPixel(own[x], key_, sums.a[i], sums.r[i], sums.g[i], sums.b[i], sums.partial[i] != 0);
        }
    }
}

void CGaussianBlur::BlurRowsHorizontally(const uint32_t* source, uint32_t* target, int firstRow, int endRow) const
{
    // Whole rows: each row's padded line is unpacked once for all its pixels.
    const int firstColumn = 0;
    const int endColumn = lastColumn_ + 1;
    const int width = lastColumn_ + 1;
    const int reach = int(radius_);
    const int count = endColumn - firstColumn;
    // The padded line holds reach extra entries on each side. Five columns with a reach of 2 give
    // nine entries, taken from columns 0 0 0 1 2 3 4 4 4.
    const size_t span = size_t(count) + 2 * size_t(reach);
    Planes planes(span);
    // Transparent pixels seen so far along the padded line, to tell in one
    // step whether a window holds any.
    std::vector<int> clearBefore(span + 1);
    LineSums sums{size_t(count)};
    for (int y = firstRow; y < endRow; ++y) {
        const uint32_t* row = source + size_t(y) * size_t(width);
        for (size_t i = 0; i < span; ++i) {
            const int x = std::clamp(firstColumn - reach + int(i), 0, lastColumn_);
            planes.Set(i, row[x]);
            // Entry 0 stays 0 and the others are rewritten for each row, so the counts need no
            // clearing.
            clearBefore[i + 1] = clearBefore[i] + planes.clear[i];
        }
        sums.Clear();
        float* __restrict sa = sums.a.data();
        float* __restrict sr = sums.r.data();
        float* __restrict sg = sums.g.data();
        float* __restrict sb = sums.b.data();
        for (int k = 0; k <= 2 * reach; ++k) {
            const float weight = kernel_[size_t(k)];
            const float* __restrict a = planes.a.data() + k;
            const float* __restrict r = planes.r.data() + k;
            const float* __restrict g = planes.g.data() + k;
            const float* __restrict b = planes.b.data() + k;
            for (int x = 0; x < count; ++x)
                sa[x] += a[x] * weight;
            for (int x = 0; x < count; ++x)
                sr[x] += r[x] * weight;
            for (int x = 0; x < count; ++x)
                sg[x] += g[x] * weight;
            for (int x = 0; x < count; ++x)
                sb[x] += b[x] * weight;
        }
        uint32_t* out = target + size_t(y) * size_t(width);
        for (int x = 0; x < count; ++x) {
            const size_t i = size_t(x);
            // The window of pixel i is entries i to i + 2 * reach. With a reach of 2,
            // clearBefore[i + 5] - clearBefore[i] counts the transparent ones among its five.
            const bool partial = clearBefore[i + 2 * size_t(reach) + 1] - clearBefore[i] > 0;
            out[firstColumn + x] = OutputPixel(row[firstColumn + x], key_, sums.a[i], sums.r[i], sums.g[i], sums.b[i], partial);
        }
    }
}
