/*
 * Blends solid colours through masks, and whole pictures, into an image surface's memory with
 * pixman. The constructor lays a pixman image over the area's part of the surface; where it
 * cannot, pixels_ stays null and both painting calls return without drawing. Otherwise a call
 * flushes the surface, composites and marks the written rectangle dirty. The fill for the last
 * colour is kept by the target, while a picture's view is kept on the picture's own surface and
 * can serve later targets.
 */
#include "platform/gfx/PixelTarget.h"

#include <cstdint>

namespace gfx {
namespace {

constexpr int kBytesPerPixel = 4;

// Cairo's premultiplied 16-bit channel of a colour given in bytes.
uint16_t PremultipliedShort(uint8_t channel, uint8_t alpha)
{
    // Adding 0.5 rounds to the nearest value: channel 255 at alpha 128 gives 32896.
    return uint16_t(channel / 255.0 * (alpha / 255.0) * 65535.0 + 0.5);
}

pixman_format_code_t PixmanFormat(cairo_format_t format)
{
    switch (format) {
    case CAIRO_FORMAT_ARGB32:
        return PIXMAN_a8r8g8b8;
    case CAIRO_FORMAT_RGB24:
        return PIXMAN_x8r8g8b8;
    default:
        // Stands for every format not painted on: both callers take PIXMAN_a8 as a refusal.
        return PIXMAN_a8;
    }
}

// Marks the pixman view kept on a picture's surface.
const cairo_user_data_key_t kPictureViewKey{};

void ReleaseView(void* view)
{
    pixman_image_unref(static_cast<pixman_image_t*>(view));
}

// The picture's pixels as a pixman image, made on its first blend and kept
// on its surface, which releases it: a picture drawn frame after frame
// then costs no setup. An image surface's pixels never move, so the view
// shows whatever they hold now.
pixman_image_t* PictureView(cairo_surface_t* image)
{
    if (auto* kept = static_cast<pixman_image_t*>(cairo_surface_get_user_data(image, &kPictureViewKey)))
        return kept;
    const pixman_format_code_t format = PixmanFormat(cairo_image_surface_get_format(image));
    unsigned char* data = cairo_image_surface_get_data(image);
    if (format == PIXMAN_a8 || !data)
        return nullptr;
    pixman_image_t* view = pixman_image_create_bits(format, cairo_image_surface_get_width(image),
                                                    cairo_image_surface_get_height(image),
                                                    reinterpret_cast<uint32_t*>(data),
                                                    cairo_image_surface_get_stride(image));
    if (!view)
        return nullptr;
    // Once this succeeds the surface owns the view and calls ReleaseView when it is destroyed. On
    // failure nothing else holds the view, so it is released here.
    if (cairo_surface_set_user_data(image, &kPictureViewKey, view, ReleaseView) != CAIRO_STATUS_SUCCESS) {
        pixman_image_unref(view);
        return nullptr;
    }
    return view;
}

}

PixelTarget::PixelTarget(const DC::ImageArea& area)
{
    if (!area.image || area.width <= 0 || area.height <= 0)
        return;
    const pixman_format_code_t format = PixmanFormat(cairo_image_surface_get_format(area.image));
    unsigned char* data = cairo_image_surface_get_data(area.image);
    if (format == PIXMAN_a8 || !data)
        return;
    const int stride = cairo_image_surface_get_stride(area.image);
    // With a stride of 400, an area at (3, 2) starts 2 * 400 + 3 * 4 = 812 bytes in. The pixman
    // image begins there with the area's size, so compositing is clipped to the area.
    unsigned char* corner = data + std::ptrdiff_t(area.y) * stride + std::ptrdiff_t(area.x) * kBytesPerPixel;
    pixels_ = pixman_image_create_bits(format, area.width, area.height, reinterpret_cast<uint32_t*>(corner), stride);
    if (!pixels_)
        return;
    // pixels_ only borrows the surface's memory, so this reference keeps it alive until the
    // destructor has released pixels_.
    image_ = cairo_surface_reference(area.image);
    areaX_ = area.x;
    areaY_ = area.y;
}

PixelTarget::~PixelTarget()
{
    if (solid_)
        pixman_image_unref(solid_);
    if (pixels_)
        pixman_image_unref(pixels_);
    if (image_)
        cairo_surface_destroy(image_);
}

pixman_image_t* PixelTarget::Solid(Color color)
{
    if (solid_ && solidColor_ == color)
        return solid_;
    if (solid_)
        pixman_image_unref(solid_);
    // Channel 255 premultiplied is the alpha itself, widened to 16 bits.
    const pixman_color_t shorts{PremultipliedShort(color.R(), color.A()), PremultipliedShort(color.G(), color.A()),
                                PremultipliedShort(color.B(), color.A()), PremultipliedShort(255, color.A())};
    solid_ = pixman_image_create_solid_fill(&shorts);
    solidColor_ = color;
    return solid_;
}

void PixelTarget::BeginWrite()
{
    cairo_surface_flush(image_);
}

void PixelTarget::EndWrite(int x, int y, int width, int height)
{
    // Cairo wants surface coordinates: for an area at (10, 20), a write at (3, 4) is marked at
    // (13, 24).
    cairo_surface_mark_dirty_rectangle(image_, areaX_ + x, areaY_ + y, width, height);
}

void PixelTarget::PaintThrough(Color color, pixman_image_t* mask, int x, int y)
{
    if (!pixels_ || !mask)
        return;
    const int width = pixman_image_get_width(mask);
    const int height = pixman_image_get_height(mask);
    BeginWrite();
    pixman_image_composite32(PIXMAN_OP_OVER, Solid(color), mask, pixels_, 0, 0, 0, 0, x, y, width, height);
    EndWrite(x, y, width, height);
}

void PixelTarget::Blend(cairo_surface_t* image, int x, int y)
{
    if (!pixels_ || !image)
        return;
    pixman_image_t* picture = PictureView(image);
    if (!picture)
        return;
    const int width = pixman_image_get_width(picture);
    const int height = pixman_image_get_height(picture);
    BeginWrite();
    pixman_image_composite32(PIXMAN_OP_OVER, picture, nullptr, pixels_, 0, 0, 0, 0, x, y, width, height);
    EndWrite(x, y, width, height);
}

}
