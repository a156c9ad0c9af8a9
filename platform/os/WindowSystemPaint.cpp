/*
 * Keeps track of what needs painting, hands out cairo contexts for it and builds the screen
 * picture from the top-level windows. A root and its children share the root's back buffer, so a
 * child draws through a shifted and clipped view of it. Invalidate records regions,
 * FindPaintWindow picks who gets WM_PAINT, BeginPaint takes the region and marks the screen dirty,
 * and PresentIfDirty composes the layers and passes them to the driver. BeginPaint must be paired
 * with EndPaint and GetDC with ReleaseDC, since the second call destroys the context. A layered
 * image, where there is one, stands in for the back buffer when composing and copying.
 */
#include "platform/os/WindowSystem.h"

#include "platform/os/WinConstants.h"

#include <algorithm>

namespace os {

bool WindowSystem::Invalidate(HWND hwnd, const RECT* rect, bool erase)
{
    if (!OnUiThread()) {
        if (!IsAlive(hwnd))
            return false;
        // The rectangle is copied because the caller's pointer may be gone when the task runs.
        // True here means only that the request was queued; the window can still disappear before
        // the UI thread gets to it.
        std::optional<RECT> area = rect ? std::optional<RECT>(*rect) : std::nullopt;
        RunOnUiThread([this, hwnd, area, erase] { Invalidate(hwnd, area ? &*area : nullptr, erase); });
        return true;
    }
    Window* w = Find(hwnd);
    if (!w)
        return false;
    ++w->invalidateCalls;
    cairo_rectangle_int_t client = PaintState::ToCairo(ClientRectOf(*w));
    RegionPtr region(cairo_region_create_rectangle(&client));
    // Without a rectangle the whole client area becomes invalid; with one, only the part inside
    // it. In a 100 by 80 client area, (90, 70)-(120, 100) shrinks to (90, 70)-(100, 80).
    if (rect) {
        cairo_rectangle_int_t area = PaintState::ToCairo(*rect);
        cairo_region_intersect_rectangle(region.get(), &area);
    }
    InvalidateRegion(*w, region.get(), erase);
    return true;
}

void WindowSystem::InvalidateRegion(Window& w, cairo_region_t* region, bool erase, bool paintedOver)
{
    if (!paint_.AddInvalid(w, region, erase))
        return;
    // A window that clips its children leaves their pixels alone, unless an
    // ancestor's paint covers them as well.
    if ((w.style & WS_CLIPCHILDREN) && !paintedOver)
        return;
    for (HWND child : w.children) {
        Window* c = Find(child);
        // Each child gets its own share in its own coordinates. If the parent's region is (0,
        // 0)-(100, 100) and the child sits at (40, 30)-(80, 60), the child receives (0, 0)-(40,
        // 30).
        RegionPtr part(cairo_region_copy(region));
        cairo_rectangle_int_t box = PaintState::ToCairo(c->rect);
        cairo_region_intersect_rectangle(part.get(), &box);
        cairo_region_translate(part.get(), -c->rect.left, -c->rect.top);
        InvalidateRegion(*c, part.get(), erase, true);
    }
}

// Dispatch calls this with a null rectangle after a WM_PAINT whose handler never called
// BeginPaint. Otherwise the window would stay in the waiting set and be sent WM_PAINT again and
// again.
bool WindowSystem::Validate(HWND hwnd, const RECT* rect)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    paint_.Validate(*w, rect);
    return true;
}

std::optional<RECT> WindowSystem::InvalidBounds(HWND hwnd) const
{
    const Window* w = Find(hwnd);
    return w ? paint_.InvalidBounds(*w) : std::nullopt;
}

std::uint64_t WindowSystem::InvalidateCount(HWND hwnd) const
{
    const Window* w = Find(hwnd);
    return w ? w->invalidateCalls : 0;
}

// Adds up the positions of the window and its ancestors, leaving out the root's own place on the
// screen. A child at (10, 20) inside a child at (5, 5) gives (15, 25); a root gives (0, 0).
POINT WindowSystem::OffsetInRoot(const Window& w) const
{
    POINT offset;
    for (const Window* cur = &w; cur->parent; cur = Find(cur->parent)) {
        offset.x += cur->rect.left;
        offset.y += cur->rect.top;
    }
    return offset;
}

// A context on the root's back buffer with the window's top-left corner at (0, 0).
cairo_t* WindowSystem::CreateWindowContext(const Window& w) const
{
    cairo_t* cr = cairo_create(Find(Root(w.handle))->backBuffer.get());
    POINT offset = OffsetInRoot(w);
    cairo_translate(cr, offset.x, offset.y);
    return cr;
}

// The part of the client area that can show: clipped by every ancestor's
// client area and, when asked, without the visible children.
cairo_region_t* WindowSystem::VisibleClientRegion(const Window& w, bool clipChildren) const
{
    cairo_rectangle_int_t client = PaintState::ToCairo(ClientRectOf(w));
    cairo_region_t* region = cairo_region_create_rectangle(&client);
    int dx = 0;
    int dy = 0;
    for (const Window* cur = &w; cur->parent; cur = Find(cur->parent)) {
        dx += cur->rect.left;
        dy += cur->rect.top;
        const Window* parent = Find(cur->parent);
        RECT parentClient = ClientRectOf(*parent);
        // Brings the ancestor's client area into the window's coordinates. For a window at x = 30
        // in a parent 100 wide, the box runs from -30 to 70, so everything from column 70 on is
        // cut off.
        cairo_rectangle_int_t box = PaintState::ToCairo(
            {parentClient.left - dx, parentClient.top - dy, parentClient.right - dx, parentClient.bottom - dy});
        cairo_region_intersect_rectangle(region, &box);
    }
    if (clipChildren) {
        for (HWND child : w.children) {
            const Window* c = Find(child);
            if (c->style & WS_VISIBLE) {
                cairo_rectangle_int_t box = PaintState::ToCairo(c->rect);
                cairo_region_subtract_rectangle(region, &box);
            }
        }
    }
    return region;
}

// A window waiting for paint whose ancestors are not waiting too, so parents
// paint before the children drawn over them.
bool WindowSystem::FindPaintWindow(HWND* hwnd) const
{
    for (HWND h : paint_.Waiting()) {
        // A hidden window keeps its place in the waiting set and is painted once it shows.
        if (!IsVisibleOnScreen(h))
            continue;
        bool ancestorWaits = false;
        for (Window* w = Find(Find(h)->parent); w && !ancestorWaits; w = Find(w->parent))
            ancestorWaits = paint_.IsWaiting(w->handle);
        if (!ancestorWaits) {
            *hwnd = h;
            return true;
        }
    }
    return false;
}

cairo_t* WindowSystem::BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    Window* w = Find(hwnd);
    if (!w || !ps)
        return nullptr;
    // Dispatch compares this count before and after WM_PAINT to learn whether the handler painted.
    paint_.CountBeginPaint();
    cairo_t* cr = CreateWindowContext(*w);
    RegionPtr region(VisibleClientRegion(*w, (w->style & WS_CLIPCHILDREN) != 0));
    bool erase = false;
    // The invalid region is taken before any handler runs, so whatever is invalidated during the
    // paint starts a new region and leads to another WM_PAINT. If nothing was invalid, the clip
    // becomes empty and drawing has no effect.
    RegionPtr invalid = paint_.TakeInvalid(*w, &erase);
    if (invalid)
        cairo_region_intersect(region.get(), invalid.get());
    else
        region.reset(cairo_region_create());
    PaintState::ClipToRegion(cr, region.get());
    MarkClientChanged(hwnd, region.get());
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(region.get(), &extents);
    ps->hdc = cr;
    ps->rcPaint = PaintState::FromCairo(extents);
    ps->fErase = erase;
    // A handler that returns 0 has not erased the background, so fErase stays set for the painting
    // code. Saving and restoring keeps the handler's changes to the context out of the paint.
    if (ps->fErase) {
        cairo_save(cr);
        ps->fErase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(cr), 0) == 0;
        cairo_restore(cr);
    }
    return cr;
}

void WindowSystem::EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (ps && ps->hdc)
        cairo_destroy(ps->hdc);
    Window* w = Find(hwnd);
    // The bars lie outside the client area that BeginPaint clipped to and marked, so they are
    // drawn here and the whole window is marked. The lookup comes after painting, which may have
    // destroyed the window.
    if (w && (w->vScroll.shown || w->hScroll.shown)) {
        DrawScrollBars(*w);
        MarkWindowChanged(hwnd);
    }
}

// Only what a window painted is composed and presented again.
void WindowSystem::MarkClientChanged(HWND hwnd, const cairo_region_t* clientArea)
{
    RegionPtr onScreen(cairo_region_copy(clientArea));
    const POINT origin = ClientOrigin(hwnd);
    cairo_region_translate(onScreen.get(), origin.x, origin.y);
    paint_.MarkScreenDirty(onScreen.get());
}

void WindowSystem::MarkWindowChanged(HWND hwnd)
{
    const cairo_rectangle_int_t area = PaintState::ToCairo(WindowRectOnScreen(hwnd));
    RegionPtr onScreen(cairo_region_create_rectangle(&area));
    paint_.MarkScreenDirty(onScreen.get());
}

cairo_t* WindowSystem::GetDC(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    // Unlike BeginPaint, this neither clips to the invalid region nor clears it, so a pending
    // WM_PAINT still comes.
    cairo_t* cr = CreateWindowContext(*w);
    RegionPtr region(VisibleClientRegion(*w, (w->style & WS_CLIPCHILDREN) != 0));
    PaintState::ClipToRegion(cr, region.get());
    return cr;
}

void WindowSystem::ReleaseDC(HWND hwnd, cairo_t* dc)
{
    if (dc)
        cairo_destroy(dc);
    // Nothing records what was drawn through the context, so the whole window counts as changed.
    // If it is gone, there is no rectangle left to mark and the call names no area.
    if (Find(hwnd))
        MarkWindowChanged(hwnd);
    else
        paint_.MarkScreenDirty();
}

bool WindowSystem::UpdateNow(HWND hwnd)
{
    if (!Find(hwnd))
        return false;
    // The order is fixed first, parents before children, and each window is checked again before
    // its turn, since an earlier paint may have destroyed, hidden or already painted it.
    std::vector<HWND> order;
    std::function<void(HWND)> collect = [&](HWND h) {
        if (paint_.IsWaiting(h))
            order.push_back(h);
        for (HWND child : Children(h))
            collect(child);
    };
    collect(hwnd);
    for (HWND h : order)
        if (Find(h) && paint_.IsWaiting(h) && IsVisibleOnScreen(h))
            Dispatch({h, WM_PAINT, 0, 0, Now(), input_.CursorPos()});
    return true;
}

// Moves the pixels already painted, then invalidates only the strip the
// move uncovered; children move with the content.
bool WindowSystem::ScrollContent(HWND hwnd, int dx, int dy)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    Window* root = Find(Root(hwnd));
    POINT offset = OffsetInRoot(*w);
    RegionPtr visible(VisibleClientRegion(*w, false));
    if (!w->layeredImage)
        PaintState::ScrollPixels(root->backBuffer.get(), offset, visible.get(), dx, dy);
    // Parts still waiting for paint move along with the content they belong to.
    if (w->invalid)
        cairo_region_translate(w->invalid.get(), dx, dy);
    RegionPtr uncovered(cairo_region_copy(visible.get()));
    RegionPtr moved(cairo_region_copy(visible.get()));
    cairo_region_translate(moved.get(), dx, dy);
    // What was visible, minus where it went, is the strip to repaint. For a visible area of 100 by
    // 100 and dy = -20, the moved area covers rows -20 to 79, leaving rows 80 to 99.
    cairo_region_subtract(uncovered.get(), moved.get());
    // Works on a copy of the list, because Move can lead to changes in the children while they are
    // being walked.
    for (HWND child : std::vector<HWND>(w->children)) {
        Window* c = Find(child);
        if (c)
            Move(child, {c->rect.left + dx, c->rect.top + dy, c->rect.right + dx, c->rect.bottom + dy}, false);
    }
    // What the move uncovered holds no pixels of anything, the children
    // that slid into it included; they are found at their new places.
    if (Window* again = Find(hwnd))
        InvalidateRegion(*again, uncovered.get(), true, true);
    paint_.MarkScreenDirty();
    return true;
}

bool WindowSystem::SetLayeredAttributes(HWND hwnd, BYTE alpha, DWORD flags)
{
    Window* w = Find(hwnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED))
        return false;
    if (flags & LWA_ALPHA) {
        w->constantAlpha = alpha;
        w->hasConstantAlpha = true;
    }
    paint_.MarkScreenDirty();
    return true;
}

bool WindowSystem::UpdateLayered(HWND hwnd, const POINT* dst, const SIZE* size, cairo_surface_t* source,
                                 const POINT* srcPoint, BYTE alpha)
{
    Window* w = Find(hwnd);
    // Only a top-level window with the layered style qualifies, because it is composed as a layer
    // of its own.
    if (!w || !(w->exStyle & WS_EX_LAYERED) || w->parent)
        return false;
    RECT target = w->rect;
    // The position is applied before the size, which counts from the new corner. A window at (0,
    // 0)-(50, 40) with dst (10, 10) and size 80 by 60 becomes (10, 10)-(60, 50), then (10,
    // 10)-(90, 70). Whatever is passed as null keeps its present value.
    if (dst)
        target = {dst->x, dst->y, dst->x + target.Width(), dst->y + target.Height()};
    if (size)
        target.right = target.left + size->cx, target.bottom = target.top + size->cy;
    if (source) {
        POINT from = srcPoint ? *srcPoint : POINT{};
        w->layeredImage = PaintState::CopyLayeredPixels(source, from.x, from.y, target.Width(), target.Height());
        // The caller has supplied the finished pixels, so no WM_PAINT is wanted. It is dropped
        // again after Move, which may invalidate the window or even lead to its destruction.
        paint_.DropInvalid(*w);
    }
    w->constantAlpha = alpha;
    w->hasConstantAlpha = true;
    Move(hwnd, target, false);
    if (Window* again = Find(hwnd))
        paint_.DropInvalid(*again);
    paint_.MarkScreenDirty();
    return true;
}

std::optional<RECT> WindowSystem::CaretOnScreen() const
{
    const InputState::Caret& caret = input_.CaretInfo();
    if (!input_.CaretVisible() || !IsVisibleOnScreen(caret.hwnd))
        return std::nullopt;
    POINT origin = ClientOrigin(caret.hwnd);
    int left = origin.x + caret.pos.x;
    int top = origin.y + caret.pos.y;
    return RECT{left, top, left + caret.width, top + caret.height};
}

std::vector<CompositorLayer> WindowSystem::ScreenLayers()
{
    std::vector<CompositorLayer> layers;
    // Goes from the bottom window to the top, so later layers cover earlier ones. The layers only
    // borrow the windows' surfaces and must be used before a window is destroyed or its surface
    // replaced.
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
        Window* w = Find(*it);
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
            continue;
        cairo_surface_t* pixels = w->layeredImage ? w->layeredImage.get() : w->backBuffer.get();
        cairo_surface_flush(pixels);
        bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
        // A window without a constant alpha is composed at 1.0; a stored 128 gives about 0.5.
        layers.push_back({pixels, w->rect, w->hasConstantAlpha ? w->constantAlpha / 255.0 : 1.0, !layered});
    }
    return layers;
}

cairo_surface_t* WindowSystem::Screen()
{
    return paint_.Compose(driver_->ScreenSize(), ScreenLayers(), CaretOnScreen());
}

SurfacePtr WindowSystem::CopyScreen()
{
    cairo_surface_t* screen = Screen();
    return PaintState::CopyPixels(screen, 0, 0, cairo_image_surface_get_width(screen), cairo_image_surface_get_height(screen));
}

SurfacePtr WindowSystem::CopyWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    // A child is cut out of its root's pixels, so other children drawn over it appear in the copy,
    // while separate top-level windows covering it do not.
    Window* root = Find(Root(hwnd));
    cairo_surface_t* pixels = root->layeredImage ? root->layeredImage.get() : root->backBuffer.get();
    cairo_surface_flush(pixels);
    POINT offset = OffsetInRoot(*w);
    return PaintState::CopyPixels(pixels, offset.x, offset.y, w->rect.Width(), w->rect.Height());
}

void WindowSystem::SyncDesktopTitle()
{
    // If no visible window without an owner exists, the driver keeps the last title.
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
        Window* w = Find(*it);
        if (w && !w->owner && (w->style & WS_VISIBLE)) {
            driver_->SetTitle(w->text);
            return;
        }
    }
}

void WindowSystem::PresentIfDirty()
{
    SyncDesktopTitle();
    // Taking the mark clears it. NextMessage comes here only when no message is ready, so several
    // paints in a row end up in one frame.
    if (!paint_.TakeScreenDirty())
        return;
    const SIZE size = driver_->ScreenSize();
    const std::vector<ScreenPiece> pieces = paint_.ComposeFrame(size, ScreenLayers(), CaretOnScreen());
    driver_->Present(size, pieces, paint_.TakePresentArea().get());
    // Told only after Present, so it hears of frames that have already been handed to the driver.
    if (uiMap_)
        uiMap_->FramePresented(*this, driver_->ScreenSize());
}

}
