// Damaged or hostile PNG data must give an empty bitmap, never a crash.
#include "platform/gfx/PngCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::Bitmap image = gfx::PngCodec::Decode(data, size);
    // Touch the corners so a wrong size shows under the sanitizers.
    if (image.IsValid())
        (void)(image.GetPixel(0, 0) + image.Row(image.Height() - 1)[image.Width() - 1]);
    return 0;
}
