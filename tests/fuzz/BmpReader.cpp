// Damaged or hostile bitmap files must give an empty bitmap, never a crash.
#include "platform/gfx/BmpReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::Bitmap file = gfx::BmpReader::Decode(data, size);
    gfx::Bitmap dib = gfx::BmpReader::DecodeDib(data, size);
    // Touch the corners so a wrong size shows under the sanitizers.
    for (const gfx::Bitmap* b : {&file, &dib}) {
        if (b->IsValid())
            (void)(b->GetPixel(0, 0) + b->Row(b->Height() - 1)[b->Width() - 1]);
    }
    return 0;
}
