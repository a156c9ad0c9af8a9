#pragma once
// A GDI-shaped device context over any Cairo surface or context. It carries
// the GDI state the callers use (window origin, selected pen and brush) and
// the GDI operations: solid fills, rectangles and blits. Blits are clipped to
// both surfaces, so a source area larger than the source copies only what
// exists. GDI+ drawing on the same target goes through `Graphics(dc)`.
#include "platform/gfx/Color.h"
#include "platform/gfx/GdiBrush.h"
#include "platform/gfx/GdiPen.h"
#include "platform/gfx/Geometry.h"

#include <cairo.h>

namespace gfx {

class DC {
public:
    // Draws on the surface (a reference is taken).
    explicit DC(cairo_surface_t* target);
    // Draws on the context's target, with the context's current matrix as
    // the device transform.
    explicit DC(cairo_t* context);
    // Draws on the area (x, y, width, height), in surface pixels, of the
    // other DC's surface, in that DC's coordinates; nothing reaches the rest
    // of the surface, and fills that cover more cost only what falls inside.
    DC(const DC& whole, int x, int y, int width, int height);
    virtual ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    cairo_surface_t* Surface() const { return surface_; }
    bool IsValid() const { return surface_ != nullptr; }
    // Size of an image surface; surfaces of other kinds report 0 (unbounded).
    int Width() const;
    int Height() const;
    // Device transform of the DC (from a given context), without the window origin.
    const cairo_matrix_t& BaseMatrix() const { return base_; }

    // Where the surface's pixels lie when they are an image surface's:
    // the surface's pixel (0, 0) is the image's (x, y), and only the
    // width x height pixels from there are the surface's.
    struct ImageArea {
        cairo_surface_t* image = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // No image when the pixels are not in memory.
    const ImageArea& Pixels() const { return pixels_; }

    void SetWindowOrg(int x, int y);
    int WindowOrgX() const { return orgX_; }
    int WindowOrgY() const { return orgY_; }

    GdiPen SelectPen(const GdiPen& pen);
    GdiBrush SelectBrush(const GdiBrush& brush);

    void FillSolidRect(int x, int y, int width, int height, ColorRef color);
    // GDI Rectangle: right and bottom exclusive, outlined with the selected
    // pen and filled with the selected brush.
    void Rectangle(int left, int top, int right, int bottom);

    // SRCCOPY.
    void BitBlt(int x, int y, int width, int height, const DC& source, int sx, int sy);
    // Nearest-pixel stretch (COLORONCOLOR).
    void StretchBlt(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh);
    // Source-over with the source's per-pixel alpha times constantAlpha / 255.
    void AlphaBlend(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh,
        uint8_t constantAlpha);
    // Copies source pixels except those of the key colour; both surfaces
    // must be image surfaces (otherwise nothing is drawn).
    void TransparentBlt(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw,
        int sh, ColorRef key);

    void Flush();

protected:
    DC() = default;
    void Attach(cairo_surface_t* target);
    void Detach();

private:
    cairo_t* Begin();
    void End();
    // Clips a copy of (sx, sy, w, h) to the source and shifts the destination alike.
    bool ClipToSource(const DC& source, int& x, int& y, int& w, int& h, int& sx, int& sy) const;
    void PaintScaled(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh,
        cairo_operator_t op, cairo_filter_t filter, double alpha);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_matrix_t base_ = {1, 0, 0, 1, 0, 0};
    ImageArea pixels_;
    int orgX_ = 0;
    int orgY_ = 0;
    GdiPen pen_;
    GdiBrush brush_;
};

}
