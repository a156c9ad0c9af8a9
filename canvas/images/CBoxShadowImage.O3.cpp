/*
 * Makes the pixels of the key colour fully transparent by clearing their alpha, whatever it was,
 * with the rows split among several threads. Rows are addressed from the first one, so they must
 * follow each other without gaps.
 */
#include "canvas/images/CBoxShadowImage.h"

#include <system_error>
#include <thread>
#include <vector>

namespace {

void ClearKeyRows(uint32_t* pixels, size_t count, uint32_t keyRgb)
{
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i] & 0x00FFFFFFu) == keyRgb)
            pixels[i] &= 0x00FFFFFFu;
    }
}

}

void CBoxShadowImage::ClearKey(gfx::Bitmap& image, gfx::Color key)
{
    const size_t width = size_t(image.Width());
    const int height = image.Height();
    const int band = height / kKeyThreadCount;
    const uint32_t keyRgb = key.argb & 0x00FFFFFFu;
    uint32_t* pixels = image.Row(0);
    std::vector<std::thread> workers;
    int cleared = 0;  // rows handed to a worker
    try {
        for (int i = 0; i < kKeyThreadCount; ++i) {
            const int first = i * band;
            // The last band takes the remainder: 10 rows over 4 threads would be split 2, 2, 2 and
            // 4.
            const int end = i == kKeyThreadCount - 1 ? height : first + band;
            workers.emplace_back(ClearKeyRows, pixels + size_t(first) * width, size_t(end - first) * width, keyRgb);
            // Advanced only once the thread exists, so the handler resumes at the first row nobody
            // has.
            cleared = end;
        }
    } catch (const std::system_error&) {
        // Without a worker the rest is done here.
        ClearKeyRows(pixels + size_t(cleared) * width, size_t(height - cleared) * width, keyRgb);
    }
    for (std::thread& worker : workers)
        worker.join();
}
