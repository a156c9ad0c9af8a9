/*
 * Keeps two records of change: for each window the area still to be painted, and for the screen
 * the area still to be composed. AddInvalid sets a window waiting; Validate, once nothing is left,
 * DropInvalid and TakeInvalid end the wait. Screen changes go to frame_ and, once screen_ exists,
 * also to composeArea_, which Compose clips to the screen, redraws and empties. The static helpers
 * copy, resize and scroll cairo surfaces for the window buffers.
 */
#include "platform/os/PaintState.h"

#include "platform/os/ScreenSurface.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace os {
namespace {

// Larger than any screen; clipped to the screen when composed.
constexpr cairo_rectangle_int_t kWholeScreen{0, 0, INT_MAX / 2, INT_MAX / 2};

}

PaintState::PaintState()
    : composeArea_(cairo_region_create())
{
    // No frame has been composed yet, so the first one has to take the whole screen.
    frame_.MarkChanged(kWholeScreen);
}

cairo_rectangle_int_t PaintState::ToCairo(const RECT& r)
{
    // A rectangle whose right lies before its left becomes empty rather than negative: left 10 and
    // right 4 give width 0.
    return {r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())};
}

RECT PaintState::FromCairo(const cairo_rectangle_int_t& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

void PaintState::ClipToRegion(cairo_t* cr, const cairo_region_t* region)
{
    // The rectangles gather in one path, so the clip is their union. A region without rectangles
    // leaves the path empty, and then nothing can be drawn.
    int count = cairo_region_num_rectangles(region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
}

bool PaintState::AddInvalid(Window& w, const cairo_region_t* region, bool erase)
{
    if (w.layeredImage || cairo_region_is_empty(region))
        return false;
    if (!w.invalid)
        w.invalid.reset(cairo_region_create());
    cairo_region_union(w.invalid.get(), region);
    // A request to erase outlasts later calls that do not ask for it.
    w.eraseRequested = w.eraseRequested || erase;
    waiting_.insert(w.handle);
    return true;
}

void PaintState::Validate(Window& w, const RECT* rect)
{
    // Taking the left half out of an invalid area keeps the window waiting, with its erase
    // request; only when nothing is left, or rect is null, are all three cleared together.
    if (w.invalid && rect) {
        cairo_rectangle_int_t area = ToCairo(*rect);
        cairo_region_subtract_rectangle(w.invalid.get(), &area);
    }
    if (!rect || !w.invalid || cairo_region_is_empty(w.invalid.get())) {
        w.invalid.reset();
        w.eraseRequested = false;
        waiting_.erase(w.handle);
    }
}

void PaintState::DropInvalid(Window& w)
{
    w.invalid.reset();
    waiting_.erase(w.handle);
}

RegionPtr PaintState::TakeInvalid(Window& w, bool* erase)
{
    *erase = w.eraseRequested;
    w.eraseRequested = false;
    waiting_.erase(w.handle);
    return std::move(w.invalid);
}

std::optional<RECT> PaintState::InvalidBounds(const Window& w) const
{
    if (!w.invalid || cairo_region_is_empty(w.invalid.get()))
        return std::nullopt;
    // The bounding box of the region, which may cover valid parts too: pieces at x 0 to 10 and 90
    // to 100 give 0 to 100.
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(w.invalid.get(), &extents);
    return FromCairo(extents);
}

void PaintState::MarkScreenDirty()
{
    AddChanged(kWholeScreen);
}

// The whole screen takes changes only once it is made: until then nothing
// gathers them.
void PaintState::MarkScreenDirty(const cairo_region_t* screenArea)
{
    if (screen_)
        cairo_region_union(composeArea_.get(), screenArea);
    frame_.MarkChanged(screenArea);
    screenDirty_ = true;
}

void PaintState::AddChanged(const cairo_rectangle_int_t& area)
{
    AddToScreen(area);
    frame_.MarkChanged(area);
    screenDirty_ = true;
}

void PaintState::AddToScreen(const cairo_rectangle_int_t& area)
{
    // Areas dropped while there is no screen_ are not lost: Compose adds the whole screen when it
    // makes one.
    if (screen_)
        cairo_region_union_rectangle(composeArea_.get(), &area);
}

bool PaintState::TakeScreenDirty()
{
    return std::exchange(screenDirty_, false);
}

// The caret is inverted over freshly composed pixels only: where it was and
// where it is are composed again on every frame.
void PaintState::AddCaretChange(const std::optional<RECT>& caret)
{
    // Both places go to composeArea_ alone; frame_ is handed the caret itself in ComposeFrame.
    if (lastCaret_)
        AddToScreen(ToCairo(*lastCaret_));
    if (caret)
        AddToScreen(ToCairo(*caret));
    lastCaret_ = caret;
}

std::vector<ScreenPiece> PaintState::ComposeFrame(SIZE size, const std::vector<CompositorLayer>& bottomToTop,
                                                  const std::optional<RECT>& caret)
{
    return frame_.Compose(size, bottomToTop, caret);
}

cairo_surface_t* PaintState::Compose(SIZE size, const std::vector<CompositorLayer>& bottomToTop,
                                     const std::optional<RECT>& caret)
{
    if (!screen_ || cairo_image_surface_get_width(screen_.get()) != size.cx
        || cairo_image_surface_get_height(screen_.get()) != size.cy) {
        screen_.reset(CreateScreenSurface(std::max(1, size.cx), std::max(1, size.cy), ScreenPixels::Overwritten));
        // The new surface has none of the old pixels, so everything is composed again. This must
        // follow the reset, since AddToScreen ignores areas while screen_ is null.
        AddToScreen(kWholeScreen);
    }
    AddCaretChange(caret);
    const cairo_rectangle_int_t bounds{0, 0, cairo_image_surface_get_width(screen_.get()),
                                       cairo_image_surface_get_height(screen_.get())};
    // Cuts kWholeScreen and a caret reaching past the edge down to real pixels; on an 800 by 600
    // screen nothing beyond 800, 600 remains. It comes after the caret's areas are added, so that
    // they are clipped too.
    cairo_region_intersect_rectangle(composeArea_.get(), &bounds);
    // Composing replaces every pixel of the area: the desktop or an opaque
    // window over the whole screen comes first, painted with SOURCE.
    compositor_.Compose(screen_.get(), bottomToTop, composeArea_.get());
    // Starts the next round empty; otherwise the same areas would be composed again on every call.
    composeArea_.reset(cairo_region_create());
    if (caret) {
        cairo_t* cr = cairo_create(screen_.get());
        // DIFFERENCE with white turns each colour channel c into 1 - c, so 0.2 becomes 0.8. Over
        // pixels already inverted it would bring the old ones back, which is why the caret's area
        // is composed first.
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, caret->left, caret->top, caret->Width(), caret->Height());
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    // Finishes cairo's pending drawing before the caller reads the pixels directly.
    cairo_surface_flush(screen_.get());
    return screen_.get();
}

void PaintState::FitBackBuffer(Window& w)
{
    // A window with no width or height still gets a buffer of one pixel that can be drawn into.
    int width = std::max(1, w.rect.Width());
    int height = std::max(1, w.rect.Height());
    if (w.backBuffer && cairo_image_surface_get_width(w.backBuffer.get()) == width
        && cairo_image_surface_get_height(w.backBuffer.get()) == height)
        return;
    if (!w.backBuffer) {
        w.backBuffer.reset(CreateScreenSurface(width, height, ScreenPixels::Transparent));
        return;
    }
    // The old buffer copied in replaces every pixel.
    w.backBuffer = CopyInto(SurfacePtr(CreateScreenSurface(width, height, ScreenPixels::Overwritten)),
                            w.backBuffer.get(), 0, 0);
}

SurfacePtr PaintState::CopyPixels(cairo_surface_t* source, int x, int y, int width, int height)
{
    return CopyInto(SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height))),
                    source, x, y);
}

SurfacePtr PaintState::CopyLayeredPixels(cairo_surface_t* source, int x, int y, int width, int height)
{
    return CopyInto(SurfacePtr(CreateScreenSurface(std::max(1, width), std::max(1, height), ScreenPixels::Overwritten)),
                    source, x, y);
}

// Painting with SOURCE replaces every pixel, clearing what lies outside the
// source.
SurfacePtr PaintState::CopyInto(SurfacePtr copy, cairo_surface_t* source, int x, int y)
{
    cairo_t* cr = cairo_create(copy.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The shift puts source pixel (x, y) at the copy's origin: with x 30, source column 30 lands
    // in column 0.
    cairo_set_source_surface(cr, source, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy.get());
    return copy;
}

void PaintState::ScrollPixels(cairo_surface_t* buffer, POINT offset, const cairo_region_t* visible, int dx, int dy)
{
    cairo_rectangle_int_t box;
    cairo_region_get_extents(visible, &box);
    if (box.width <= 0 || box.height <= 0)
        return;
    // The pixels' old and new places usually overlap in the same buffer, so they are moved by way
    // of a copy.
    SurfacePtr before = CopyPixels(buffer, offset.x + box.x, offset.y + box.y, box.width, box.height);
    cairo_t* cr = cairo_create(buffer);
    // From here on coordinates are the window's, which the clip region needs; the copy above was
    // taken in buffer coordinates and had to add offset itself.
    cairo_translate(cr, offset.x, offset.y);
    ClipToRegion(cr, visible);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // With box.x 10 and dx 5, the column that was at 10 is drawn at 15. Columns 10 to 14 keep
    // their old pixels, as the filled rectangle moves along with the copy.
    cairo_set_source_surface(cr, before.get(), box.x + dx, box.y + dy);
    cairo_rectangle(cr, box.x + dx, box.y + dy, box.width, box.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

}
