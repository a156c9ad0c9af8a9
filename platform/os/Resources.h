#pragma once
// The program's own images, cursors and icons by resource id, embedded in
// the program.
#include "platform/os/SurfacePtr.h"
#include "platform/os/WinTypes.h"

#include <optional>
#include <span>

namespace os {

using ResourceBytes = std::span<const unsigned char>;

struct CursorResource {
    ResourceBytes png;
    POINT hotSpot;
};

std::optional<ResourceBytes> FindPngResource(int id);
std::optional<CursorResource> FindCursorResource(int id);
// Decodes PNG bytes into a premultiplied ARGB surface; null when they are not a PNG.
SurfacePtr DecodePng(ResourceBytes bytes);
SurfacePtr LoadPngResource(int id);
SurfacePtr LoadCursorImage(int id);
// An icon resource (the application's is kAppIconId) as one image.
SurfacePtr LoadIconImage(int id);

constexpr int kAppIconId = 128;

}
