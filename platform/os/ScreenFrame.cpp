/*
 * Builds each screen frame from as few freshly composed pixels as it can. Changes are gathered
 * through MarkChanged; Compose then looks for a layer that can be shown as it is, composes only
 * what lies above it into a kept buffer, and draws the caret into a small buffer of its own. It
 * returns pieces whose areas do not overlap. The changes it used move on to a second region, which
 * TakeChanged hands out and empties. Pieces point into the layers and into buffers owned here,
 * which a later Compose may redraw or replace.
 */
#include "platform/os/ScreenFrame.h"

#include "platform/os/PaintState.h"
#include "platform/os/ScreenSurface.h"

#include <algorithm>
#include <utility>

namespace os {
namespace {

RegionPtr RegionOf(const RECT& rect)
{
    const cairo_rectangle_int_t area = PaintState::ToCairo(rect);
    return RegionPtr(cairo_region_create_rectangle(&area));
}

RECT Intersection(const RECT& a, const RECT& b)
{
    const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges, such as left 20 and right 10; these become
    // the plain empty rectangle, so that results can be compared.
    return both.IsEmpty() ? RECT{} : both;
}

RECT Union(const RECT& a, const RECT& b)
{
    // An empty rectangle is left out, otherwise its zero corner would stretch the result to the
    // screen origin.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

void InvertCaret(cairo_surface_t* target, POINT origin, const RECT& caret)
{
    cairo_t* cr = cairo_create(target);
    // Difference with white gives one minus each colour, so the caret shows on dark and light
    // pixels alike. The caret is in screen coordinates, and subtracting the origin moves it into
    // the target.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, caret.left - origin.x, caret.top - origin.y, caret.Width(), caret.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

}

ScreenFrame::ScreenFrame()
    : changed_(cairo_region_create()),
      taken_(cairo_region_create())
{
}

void ScreenFrame::MarkChanged(const cairo_region_t* area)
{
    cairo_region_union(changed_.get(), area);
}

void ScreenFrame::MarkChanged(const cairo_rectangle_int_t& area)
{
    cairo_region_union_rectangle(changed_.get(), &area);
}

RegionPtr ScreenFrame::TakeChanged()
{
    // Leaves an empty region behind, so each change is handed out once.
    return std::exchange(taken_, RegionPtr(cairo_region_create()));
}

std::optional<std::size_t> ScreenFrame::ShownDirectly(const std::vector<CompositorLayer>& bottomToTop,
                                                      const RECT& screen)
{
    const std::optional<std::size_t> cover = Compositor::TopmostCover(bottomToTop, screen);
    if (!cover)
        return std::nullopt;
    const CompositorLayer& layer = bottomToTop[*cover];
    // The rectangle of a layer can be larger than its image. The real pixel size decides: an image
    // 780 wide at the left edge cannot fill a screen 800 wide, so the layer is then composed and
    // not shown directly.
    const RECT pixels{layer.rect.left, layer.rect.top, layer.rect.left + cairo_image_surface_get_width(layer.pixels),
                      layer.rect.top + cairo_image_surface_get_height(layer.pixels)};
    if (Intersection(pixels, screen) != screen)
        return std::nullopt;
    return cover;
}

RECT ScreenFrame::BoundsAbove(const std::vector<CompositorLayer>& bottomToTop, std::size_t index, const RECT& screen)
{
    RECT bounds;
    for (std::size_t i = index + 1; i < bottomToTop.size(); ++i) {
        const CompositorLayer& layer = bottomToTop[i];
        // Layers without pixels or fully transparent ones do not enlarge the buffer.
        if (layer.pixels && layer.alpha > 0.0)
            bounds = Union(bounds, Intersection(layer.rect, screen));
    }
    return bounds;
}

// A buffer of new bounds is composed whole; one kept, over what changed.
void ScreenFrame::ComposeAbove(const RECT& bounds, const std::vector<CompositorLayer>& bottomToTop)
{
    if (bounds.IsEmpty()) {
        above_.reset();
        aboveRect_ = {};
        return;
    }
    RegionPtr area = RegionOf(bounds);
    // With unchanged bounds the old pixels are still good outside the changed region, so only the
    // overlap is composed. This relies on changed_ being complete and not yet reset.
    if (above_ && aboveRect_ == bounds)
        cairo_region_intersect(area.get(), changed_.get());
    else
        above_.reset(CreateScreenSurface(bounds.Width(), bounds.Height(), ScreenPixels::Overwritten));
    aboveRect_ = bounds;
    compositor_.Compose(above_.get(), bottomToTop, area.get(), {bounds.left, bounds.top});
}

// Inverted over freshly composed pixels, whole on every frame: the caret is
// small and the pixels under it change with what is below.
void ScreenFrame::ComposeCaret(const RECT& caret, const std::vector<CompositorLayer>& bottomToTop)
{
    // The buffer is kept while the caret keeps its size, wherever it moves.
    if (!caretPixels_ || cairo_image_surface_get_width(caretPixels_.get()) != caret.Width()
        || cairo_image_surface_get_height(caretPixels_.get()) != caret.Height())
        caretPixels_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, caret.Width(), caret.Height()));
    RegionPtr area = RegionOf(caret);
    const POINT origin{caret.left, caret.top};
    compositor_.Compose(caretPixels_.get(), bottomToTop, area.get(), origin);
    InvertCaret(caretPixels_.get(), origin, caret);
}

std::vector<ScreenPiece> ScreenFrame::Compose(SIZE size, const std::vector<CompositorLayer>& bottomToTop,
                                              const std::optional<RECT>& caret)
{
    const RECT screen{0, 0, size.cx, size.cy};
    // Where the caret was and where it is show again.
    if (lastCaret_)
        MarkChanged(PaintState::ToCairo(*lastCaret_));
    const RECT caretRect = caret ? Intersection(*caret, screen) : RECT{};
    if (!caretRect.IsEmpty())
        MarkChanged(PaintState::ToCairo(caretRect));
    // Remembers the clipped caret, so that the next frame marks its old place even when the caret
    // has moved or gone.
    lastCaret_ = caretRect.IsEmpty() ? std::nullopt : std::optional<RECT>(caretRect);
    const cairo_rectangle_int_t bounds = PaintState::ToCairo(screen);
    cairo_region_intersect_rectangle(changed_.get(), &bounds);

    const std::optional<std::size_t> direct = ShownDirectly(bottomToTop, screen);
    // Without a direct layer the whole screen is composed into the buffer. With one and nothing
    // visible above it, the bounds are empty and the buffer is dropped.
    ComposeAbove(direct ? BoundsAbove(bottomToTop, *direct, screen) : screen, bottomToTop);
    // The areas share the screen out. On 800 x 600 with a 200 x 100 buffer above a direct layer
    // and a 2 x 20 caret inside that buffer, the layer shows 460000 pixels, the buffer 19960 and
    // the caret 40, together 480000.
    RegionPtr caretArea = RegionOf(caretRect);
    std::vector<ScreenPiece> pieces;
    if (direct) {
        const CompositorLayer& layer = bottomToTop[*direct];
        RegionPtr area = RegionOf(screen);
        const cairo_rectangle_int_t above = PaintState::ToCairo(aboveRect_);
        cairo_region_subtract_rectangle(area.get(), &above);
        cairo_region_subtract(area.get(), caretArea.get());
        pieces.push_back({layer.pixels, {layer.rect.left, layer.rect.top}, std::move(area)});
    }
    if (above_) {
        RegionPtr area = RegionOf(aboveRect_);
        cairo_region_subtract(area.get(), caretArea.get());
        pieces.push_back({above_.get(), {aboveRect_.left, aboveRect_.top}, std::move(area)});
    }
    if (caretRect.IsEmpty()) {
        caretPixels_.reset();
    } else {
        ComposeCaret(caretRect, bottomToTop);
        pieces.push_back({caretPixels_.get(), {caretRect.left, caretRect.top}, std::move(caretArea)});
    }
    // Added to what is there, not put in its place, so changes of several frames add up until
    // TakeChanged is called. The reset comes last because ComposeAbove needs the region.
    cairo_region_union(taken_.get(), changed_.get());
    changed_.reset(cairo_region_create());
    return pieces;
}

}
