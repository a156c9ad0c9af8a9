#pragma once
// A picture file scaled down to fit maxWidth x maxHeight, keeping its
// proportions; a picture already that size comes back as it is. Null when
// the file is missing, damaged or larger than a bitmap may be. Any thread.
#include "platform/gfx/Bitmap.h"
#include "platform/os/WinTypes.h"

#include <filesystem>
#include <memory>

std::unique_ptr<gfx::Bitmap> LoadThumbnail(const std::filesystem::path& path, int maxWidth, int maxHeight,
                                           os::SIZE* sourceSize);
