/*
 * Finds embedded images by kind and id and decodes them with cairo. The Find functions return
 * views of the bytes in the table without copying, and the Load functions pass such a view to
 * DecodePng, which pulls it through ReadChunk. An unknown id or a failed decode gives an empty
 * result.
 */
#include "platform/os/Resources.h"

#include "platform/os/ResourceTable.h"

#include <cstring>

namespace os {
namespace {

// Hot spots of the program cursors (32 x 32).
POINT CursorHotSpot(int id)
{
    switch (id) {
    case 137: return {16, 9};
    case 157: return {15, 15};
    case 158: return {15, 15};
    case 159: return {16, 9};
    // An id without an entry points with its top left corner.
    default: return {0, 0};
    }
}

std::optional<ResourceBytes> Lookup(ResourceKind kind, int id)
{
    // The same id may occur once for each kind, so both must match; the first match wins.
    for (std::size_t i = 0; i < kResourceEntryCount; ++i) {
        const ResourceEntry& entry = kResourceEntries[i];
        if (entry.kind == kind && entry.id == id)
            return ResourceBytes(entry.data, entry.size);
    }
    return std::nullopt;
}

struct Reader {
    ResourceBytes bytes;
    std::size_t offset = 0;
};

cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<Reader*>(closure);
    // The offset never passes the size, so the subtraction cannot wrap. A request beyond the end
    // fails as a whole, which makes a truncated image an error.
    if (reader->bytes.size() - reader->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}

std::optional<ResourceBytes> FindPngResource(int id)
{
    return Lookup(ResourceKind::Png, id);
}

std::optional<CursorResource> FindCursorResource(int id)
{
    auto bytes = Lookup(ResourceKind::Cursor, id);
    if (!bytes)
        return std::nullopt;
    return CursorResource{*bytes, CursorHotSpot(id)};
}

SurfacePtr DecodePng(ResourceBytes bytes)
{
    // The reader can live on the stack because cairo reads the whole stream before the call
    // returns.
    Reader reader{bytes};
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(&ReadChunk, &reader));
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

SurfacePtr LoadPngResource(int id)
{
    auto bytes = FindPngResource(id);
    return bytes ? DecodePng(*bytes) : nullptr;
}

SurfacePtr LoadCursorImage(int id)
{
    auto cursor = FindCursorResource(id);
    return cursor ? DecodePng(cursor->png) : nullptr;
}

SurfacePtr LoadIconImage(int id)
{
    auto bytes = Lookup(ResourceKind::Icon, id);
    return bytes ? DecodePng(*bytes) : nullptr;
}

}
