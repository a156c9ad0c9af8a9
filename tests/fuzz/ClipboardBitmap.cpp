// A clipboard bitmap block from another program: the file built from it
// must lie within the block and decode without a crash, or be refused.
#include "canvas/CClipImport.h"
#include "platform/gfx/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string block(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> file = CClipImport::DibToBitmapFile(block);
    if (!file)
        return 0;
    // The file header plus no more than the block itself.
    if (file->size() > block.size() + 14)
        std::abort();
    gfx::Bitmap bitmap = gfx::ImageFile::Decode(reinterpret_cast<const uint8_t*>(file->data()), file->size());
    if (bitmap.IsValid())
        (void)(bitmap.GetPixel(0, 0) + bitmap.Row(bitmap.Height() - 1)[bitmap.Width() - 1]);
    return 0;
}
