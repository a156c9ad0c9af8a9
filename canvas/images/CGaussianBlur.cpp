/*
 * Sets up the blur and drives its two passes. Run rebuilds the kernel from the radius, then blurs
 * the source into middle_ vertically and middle_ into a new bitmap horizontally. The first pass
 * must be complete before the second starts, since the second reads middle_. Both kernel_ and
 * middle_ belong to the object, so two runs of one object must not overlap.
 */
#include "canvas/images/CGaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "canvas/images/CBandPool.h"

void CGaussianBlur::SetRadius(float radius)
{
    radius_ = radius > 0 ? std::min(radius, kMaxRadius) : 0.0f;
}

void CGaussianBlur::SetSource(const gfx::Bitmap* image)
{
    source_ = image;
    lastColumn_ = image ? image->Width() - 1 : 0;
    lastRow_ = image ? image->Height() - 1 : 0;
}

void CGaussianBlur::BuildKernel()
{
    // Sigma is the radius plus one half and keeps its fraction, while the taps use the whole part:
    // radius 3.7 gives sigma 4.2 and 7 taps.
    const double sigma = (2.0 * radius_ + 1.0) / 2.0;
    const int reach = int(radius_);
    std::vector<double> weights;
    weights.reserve(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        double weight = 1.0 / (sigma * std::sqrt(6.2831852)) * std::exp(-double(i) * i / (2 * sigma * sigma));
        weights.push_back(weight);
        sum += weight;
    }
    // With this sigma the raw sum stays below 1; the check guards the formula.
    if (sum >= 1)
        throw std::runtime_error("\xE6\x9D\x83\xE9\x87\x8D\xE5\x80\xBC\xE5\x92\x8C\xE5\xA4\xA7\xE4\xBA\x8E" "1");
    kernel_.assign(weights.size(), 0.0f);
    // Dividing by the sum makes the weights add up to 1, apart from rounding, so an evenly
    // coloured area keeps its brightness.
    for (size_t i = 0; i < weights.size(); ++i)
        kernel_[i] = float(weights[i] / sum);
}

template <typename Pass>
void CGaussianBlur::RunBands(int extent, Pass pass) const
{
    // The last band takes the remainder: 50 rows on 20 threads give bands of 2 rows and a last one
    // of 12. Below 20 rows the last band does them all.
    const int band = extent / threadCount_;
    CBandPool::Shared().Run(threadCount_, [&](int i) {
        const int first = i * band;
        const int end = i == threadCount_ - 1 ? extent : first + band;
        pass(first, end);
    });
}

std::unique_ptr<gfx::Bitmap> CGaussianBlur::Run()
{
    BuildKernel();
    if (!source_ || !source_->IsValid() || source_->Format() != gfx::PixelFormat::Argb32)
        return nullptr;
    const int width = lastColumn_ + 1;
    const int height = lastRow_ + 1;

    // Both passes write every pixel of their target, so neither is cleared.
    if (middle_.Width() != width || middle_.Height() != height)
        middle_ = gfx::Bitmap::Unfilled(width, height, gfx::PixelFormat::Argb32);
    auto horizontal = std::make_unique<gfx::Bitmap>(gfx::Bitmap::Unfilled(width, height, gfx::PixelFormat::Argb32));
    if (!middle_.IsValid() || !horizontal->IsValid())
        return nullptr;
    // Row pointers are taken here, once: the workers share the bitmaps.
    const uint32_t* source = source_->Row(0);
    uint32_t* middle = middle_.Row(0);
    uint32_t* result = horizontal->Row(0);
    RunBands(height, [&](int first, int end) { BlurRowsVertically(source, middle, first, end); });
    RunBands(height, [&](int first, int end) { BlurRowsHorizontally(middle, result, first, end); });
    return horizontal;
}
