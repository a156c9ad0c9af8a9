/*
 * Fills a table of plain functions through which a drawing library reaches windows, picture
 * decoders and fonts. Frames come in as pixel rows and are copied to the window with Cairo;
 * decoded pictures go out as pointers into a heap bitmap that must be given back through
 * ReleasePixels. Failures are reported as false, or for Present by drawing nothing.
 */
#include "canvas/draw/CLumenorHost.h"

#include "canvas/PagePictureRead.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/FontAliases.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"

#include <cairo.h>
#include <cstring>
#include <memory>

namespace {

os::HWND AsWindow(void* window)
{
    return static_cast<os::HWND>(window);
}

bool ClientSize(void* window, int* width, int* height)
{
    // A handle that is no longer a window fails here, and the two outputs keep their old values.
    os::RECT client;
    if (!os::IsWindow(AsWindow(window)) || !os::GetClientRect(AsWindow(window), &client))
        return false;
    *width = client.Width();
    *height = client.Height();
    return true;
}

void Present(void* window, const std::uint8_t* pixels, int width, int height, int stride)
{
    cairo_t* dc = os::GetDC(AsWindow(window));
    if (!dc)
        return;
    // Premultiplied BGRA is Cairo's ARGB32 on this byte order.
    cairo_surface_t* frame = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(pixels), CAIRO_FORMAT_ARGB32,
                                                                 width, height, stride);
    // SOURCE replaces the old pixels, alpha included, instead of blending the new frame over them.
    cairo_set_operator(dc, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(dc, frame, 0, 0);
    cairo_rectangle(dc, 0, 0, width, height);
    cairo_fill(dc);
    cairo_surface_destroy(frame);
    os::ReleaseDC(AsWindow(window), dc);
}

// Hands the decoded picture over as straight BGRA rows owned by `out`.
bool Hand(gfx::Bitmap decoded, LumenorPixels* out)
{
    if (!decoded.IsValid())
        return false;
    // A bitmap already in Argb32 is moved, not copied. The data pointer is taken only afterwards,
    // from the bitmap that will stay alive.
    auto owned = std::make_unique<gfx::Bitmap>(decoded.Format() == gfx::PixelFormat::Argb32
                                                   ? std::move(decoded)
                                                   : decoded.ConvertTo(gfx::PixelFormat::Argb32));
    out->data = reinterpret_cast<std::uint8_t*>(owned->Row(0));
    out->width = owned->Width();
    out->height = owned->Height();
    out->stride = owned->Width() * 4;
    // Ownership passes to the receiver as an untyped pointer; ReleasePixels turns it back and
    // deletes it.
    out->owner = owned.release();
    return true;
}

bool DecodeFile(const char* path, LumenorPixels* out)
{
    return path && out && Hand(ReadPagePicture(std::filesystem::path(path)), out);
}

bool DecodeMemory(const std::uint8_t* data, std::size_t size, LumenorPixels* out)
{
    return data && out && Hand(gfx::ImageFile::Decode(data, size, gfx::ImageFile::kPagePictureMaxPixels), out);
}

void ReleasePixels(LumenorPixels* pixels)
{
    if (!pixels)
        return;
    // Deleting null does nothing, and the record is cleared below, so a second release is
    // harmless.
    delete static_cast<gfx::Bitmap*>(pixels->owner);
    *pixels = {};
}

bool ResolveFace(const char* face, char* family, std::size_t capacity)
{
    if (!face || !family)
        return false;
    const std::string installed = gfx::FontAliases::Resolve(os::FromUtf8(face));
    // The capacity must include the closing zero: "Arial" needs 6 bytes. A name that does not fit
    // is refused whole, not cut short.
    if (installed.size() + 1 > capacity)
        return false;
    std::memcpy(family, installed.c_str(), installed.size() + 1);
    return true;
}

}

const LumenorHost* CLumenorHost::Table()
{
    // Filled by position, so the functions must stay in the order of LumenorHost's members.
    static const LumenorHost table{ClientSize, Present, DecodeFile, DecodeMemory, ReleasePixels, ResolveFace};
    return &table;
}
