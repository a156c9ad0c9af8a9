#pragma once
// A separable Gaussian blur of a 32-bit image for box shadows: a vertical
// then a horizontal pass, each split into bands run on the shared band
// pool; both are done before Run returns. Pixels of the key colour pass unchanged,
// so the shadow renderer can mark an area that stays out of the blur.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGaussianBlur {
public:
    static constexpr int kThreadCount = 20;
    // Radii from page data are limited to what an image within the pixel
    // limit can use.
    static constexpr float kMaxRadius = 8192.0f;

    CGaussianBlur() = default;

    // Only red, green and blue of the key take part.
    void SetKeyColour(gfx::Color key) { key_ = key; }
    // A negative (or NaN) radius counts as 0.
    void SetRadius(float radius);
    // Borrowed; must outlive Run.
    void SetSource(const gfx::Bitmap* image);

    // A new blurred image; null without a 32-bit source. The source is not
    // changed. The vertical pass's result stays with the blur for the next
    // run of the same size.
    std::unique_ptr<gfx::Bitmap> Run();

    // The normalised weights of the last Run, taps from -r to r.
    const std::vector<float>& Kernel() const { return kernel_; }

private:
    void BuildKernel();
    // Pixels as rows of the source's width, top row first. Each worker
    // writes only its own rows of the target.
    void BlurRowsVertically(const uint32_t* source, uint32_t* target, int firstRow, int endRow) const;
    void BlurRowsHorizontally(const uint32_t* source, uint32_t* target, int firstRow, int endRow) const;
    // Runs the pass on kThreadCount bands of `extent` rows.
    template <typename Pass>
    void RunBands(int extent, Pass pass) const;
    // The vertical pass over source rows unpacked once into channel planes;
    // false when the band's rows would take too much memory for that.
    bool BlurRowsFromPlanes(const uint32_t* source, uint32_t* target, int firstRow, int endRow) const;

    std::vector<float> kernel_;
    gfx::Bitmap middle_;
    float radius_ = 0;
    const gfx::Bitmap* source_ = nullptr;
    int lastColumn_ = 0;
    int lastRow_ = 0;
    gfx::Color key_{0};
    int threadCount_ = kThreadCount;
};
