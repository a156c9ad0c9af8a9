#pragma once
// Images from files and memory, and images to files and memory, by content
// (PNG, JPEG, GIF first frame, BMP) and by MIME type ("image/png",
// "image/jpeg", "image/bmp", "image/gif").
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class ImageFile {
public:
    // Pictures a page names are held to this: a camera photo of 30 million
    // pixels still loads, while one file cannot take gigabytes of memory.
    // Their sides, as every picture's, are held to what can be drawn
    // (PictureLimits).
    static constexpr int64_t kPagePictureMaxPixels = 32LL * 1024 * 1024;

    // An empty bitmap when the data is of no known kind, is damaged or holds
    // more than maxPixels pixels (see PictureLimits), or declares more than
    // its bytes can hold.
    static Bitmap Decode(const uint8_t* data, size_t size, int64_t maxPixels = Bitmap::kMaxPixels);
    // An empty bitmap, too, when the path names no regular file we may read
    // (a folder, a device, a FIFO, a link loop, nothing) or a file too large
    // for any picture within maxPixels: whatever the path names, it neither
    // throws nor blocks.
    static Bitmap Load(const std::filesystem::path& path, int64_t maxPixels = Bitmap::kMaxPixels);

    static bool IsKnownMime(std::string_view mime);
    // Empty when the MIME type is unknown or encoding failed.
    static std::vector<uint8_t> Encode(const Bitmap& bitmap, std::string_view mime);
    // Writes a temporary file beside the target and renames it over the
    // target; false (and the old file untouched) on any failure.
    static bool Save(const Bitmap& bitmap, const std::filesystem::path& path, std::string_view mime);
    // The MIME type for a file extension such as ".png" or "JPG" (any case);
    // empty when unknown.
    static std::string MimeForExtension(std::string_view extension);
};

}
