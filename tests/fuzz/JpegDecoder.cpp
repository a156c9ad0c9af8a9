// Damaged or hostile JPEG data must give an empty bitmap, never a crash.
#include "platform/gfx/JpegCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::Bitmap image = gfx::JpegCodec::Decode(data, size);
    if (image.IsValid())
        (void)(image.GetPixel(0, 0) + image.Row(image.Height() - 1)[image.Width() - 1]);
    return 0;
}
