// A picture a page names, read by path as the program reads it: whatever
// the path names and whatever the file holds, the result is a picture or
// none, never a crash, an exception or a hang. The first byte picks what the
// path names: the file holding the rest of the input, its folder, a FIFO no
// one writes to, a link to itself, or /dev/zero.
#include "platform/gfx/ImageFile.h"
#include "tests/fuzz/driver/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::filesystem::path PathNamed(uint8_t kind, const std::filesystem::path& root)
{
    switch (kind % 5) {
    case 1:
        return root;
    case 2:
        return root / "fifo";
    case 3:
        return root / "loop";
    case 4:
        return "/dev/zero";
    default:
        return root / "picture";
    }
}

void MakeStrangeEntries(const std::filesystem::path& root)
{
    mkfifo((root / "fifo").c_str(), 0644);
    symlink("loop", (root / "loop").c_str());
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& root = fuzzinput::Scratch().Path();
    static const bool made = (MakeStrangeEntries(root), true);
    (void)made;
    const uint8_t kind = size > 0 ? data[0] : 0;
    if (size > 0)
        ++data, --size;
    fuzzinput::WriteFile(root / "picture", data, size);
    const gfx::Bitmap picture = gfx::ImageFile::Load(PathNamed(kind, root), gfx::ImageFile::kPagePictureMaxPixels);
    // Touch the corners so a wrong size shows under the sanitizers.
    if (picture.IsValid())
        (void)(picture.GetPixel(0, 0) + picture.Row(picture.Height() - 1)[picture.Width() - 1]);
    return 0;
}
