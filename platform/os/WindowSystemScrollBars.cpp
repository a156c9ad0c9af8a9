/*
 * Keeps a window's scroll bar state, draws the bars beside its client area and turns mouse input
 * on them into WM_VSCROLL and WM_HSCROLL. SetScrollInfo settles range, page and position, then
 * goes through ShowScrollBar when the bar has to appear or go, or else redraws on request.
 * Painting and hit testing share Geometry, so a press lands on the part that is seen. Dragging the
 * thumb changes trackPos, not pos; the window's handler has to call SetScrollInfo to move the bar.
 */
#include "platform/os/WindowSystem.h"

#include "platform/os/WinConstants.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kArrow = 17;

struct BarGeometry {
    int length = 0;      // along the bar
    int thumbStart = 0;
    int thumbLength = 0;
};

int Range(const ScrollBarState& s) { return s.max - s.min + 1; }

// The last position that still shows a full page: for 0 to 99 with a page of 10 it is 90. A page
// of 0 gives max itself, and the result never falls below min.
int MaxPosition(const ScrollBarState& s) { return std::max(s.min, s.max - std::max(s.page - 1, 0)); }

BarGeometry Geometry(const ScrollBarState& s, int length)
{
    BarGeometry g;
    g.length = length;
    int track = std::max(0, length - 2 * kArrow);
    // A bar of 200 has a track of 166, so a page of 10 in 0 to 99 gives a thumb of 16. The minimum
    // of 8 yields to a shorter track on the next line.
    g.thumbLength = s.page > 0 ? std::max(8, int(std::int64_t(track) * s.page / std::max(1, Range(s)))) : kArrow;
    g.thumbLength = std::min(g.thumbLength, track);
    // At least 1, because the division below would fail when min is the only position.
    int span = std::max(1, MaxPosition(s) - s.min);
    // Position 45 in that example gives 17 + 150 * 45 / 90 = 92. The product is taken in 64 bits
    // so that large ranges do not overflow before the division.
    g.thumbStart = kArrow + int(std::int64_t(track - g.thumbLength) * (s.pos - s.min) / span);
    return g;
}

bool ShouldShow(const ScrollBarState& s)
{
    // A page that covers the range leaves nothing to scroll: 0 to 9 is hidden with a page of 10
    // and shown with 9. With a page of 0 the range alone decides.
    return s.max > s.min && (s.page == 0 || s.page <= s.max - s.min);
}

void DrawTriangle(cairo_t* cr, double cx, double cy, int direction)
{
    // direction: 0 up, 1 down, 2 left, 3 right
    const double d = 3.5;
    switch (direction) {
    case 0: cairo_move_to(cr, cx - d, cy + d / 2); cairo_line_to(cr, cx + d, cy + d / 2); cairo_line_to(cr, cx, cy - d / 2); break;
    case 1: cairo_move_to(cr, cx - d, cy - d / 2); cairo_line_to(cr, cx + d, cy - d / 2); cairo_line_to(cr, cx, cy + d / 2); break;
    case 2: cairo_move_to(cr, cx + d / 2, cy - d); cairo_line_to(cr, cx + d / 2, cy + d); cairo_line_to(cr, cx - d / 2, cy); break;
    default: cairo_move_to(cr, cx - d / 2, cy - d); cairo_line_to(cr, cx - d / 2, cy + d); cairo_line_to(cr, cx + d / 2, cy); break;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

}

int WindowSystem::SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ScrollBarState& s = bar == SB_VERT ? w->vScroll : w->hScroll;
    // The range goes first, since the page is capped by it and the position by both.
    if (info.fMask & SIF_RANGE) {
        s.min = info.nMin;
        s.max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        s.page = int(std::min<UINT>(info.nPage, UINT(Range(s))));
    if (info.fMask & SIF_POS)
        s.pos = info.nPos;
    // Done whatever the mask holds, so a smaller range or a larger page also pulls the old
    // position back.
    s.pos = std::clamp(s.pos, s.min, MaxPosition(s));
    bool show = ShouldShow(s);
    if (show != s.shown)
        ShowScrollBar(hwnd, bar, show);
    else if (redraw)
        DrawScrollBars(*w);
    return s.pos;
}

bool WindowSystem::GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) const
{
    Window* w = Find(hwnd);
    if (!w || !info)
        return false;
    const ScrollBarState& s = bar == SB_VERT ? w->vScroll : w->hScroll;
    info->nMin = s.min;
    info->nMax = s.max;
    info->nPage = UINT(s.page);
    info->nPos = s.pos;
    info->nTrackPos = s.trackPos;
    return true;
}

bool WindowSystem::ShowScrollBar(HWND hwnd, int bar, bool show)
{
    Window* w = Find(hwnd);
    if (!w)
        return false;
    ScrollBarState& s = bar == SB_VERT ? w->vScroll : w->hScroll;
    if (s.shown == show)
        return true;
    // Set before WM_SIZE goes out, so a handler that calls SetScrollInfo and reaches the same
    // visibility does not send another WM_SIZE.
    s.shown = show;
    Invalidate(hwnd, nullptr, true);
    RECT client = ClientRectOf(*w);
    Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // The WM_SIZE handler may have destroyed the window, so it is looked up again instead of using
    // w.
    if (Window* again = Find(hwnd))
        DrawScrollBars(*again);
    return true;
}

void WindowSystem::DrawScrollBars(Window& w)
{
    if ((!w.vScroll.shown && !w.hScroll.shown) || w.layeredImage)
        return;
    cairo_t* cr = CreateWindowContext(w);
    RECT client = ClientRectOf(w);
    int thick = SystemMetric(SM_CXVSCROLL);
    auto drawBar = [&](const ScrollBarState& s, bool vertical) {
        // The bars lie just outside the client rectangle and run its full height or width, which
        // is why HandleScrollBarMouse can measure from the client origin.
        RECT r = vertical ? RECT{client.right, 0, client.right + thick, client.bottom}
                          : RECT{0, client.bottom, client.right, client.bottom + thick};
        cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
        cairo_fill(cr);
        BarGeometry g = Geometry(s, vertical ? r.Height() : r.Width());
        cairo_set_source_rgb(cr, 205 / 255.0, 205 / 255.0, 205 / 255.0);
        if (vertical)
            cairo_rectangle(cr, r.left + 2, r.top + g.thumbStart, thick - 4, g.thumbLength);
        else
            cairo_rectangle(cr, r.left + g.thumbStart, r.top + 2, g.thumbLength, thick - 4);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 96 / 255.0, 96 / 255.0, 96 / 255.0);
        double half = thick / 2.0;
        if (vertical) {
            DrawTriangle(cr, r.left + half, r.top + half, 0);
            DrawTriangle(cr, r.left + half, r.bottom - half, 1);
        } else {
            DrawTriangle(cr, r.left + half, r.top + half, 2);
            DrawTriangle(cr, r.right - half, r.top + half, 3);
        }
    };
    if (w.vScroll.shown)
        drawBar(w.vScroll, true);
    if (w.hScroll.shown)
        drawBar(w.hScroll, false);
    // Two bars leave a square at the corner that neither of them covers.
    if (w.vScroll.shown && w.hScroll.shown) {
        cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
        cairo_rectangle(cr, client.right, client.bottom, thick, thick);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    paint_.MarkScreenDirty();
}

// A press on an arrow steps a line, on the track a page, on the thumb starts
// tracking; the release ends the scroll.
bool WindowSystem::HandleScrollBarMouse(const InputEvent& event, HWND hwnd, int hitCode)
{
    Window* w = Find(hwnd);
    if (!w) {
        scrollDrag_.reset();
        return false;
    }
    bool vertical = hitCode == HTVSCROLL;
    int bar = vertical ? SB_VERT : SB_HORZ;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    ScrollBarState& s = vertical ? w->vScroll : w->hScroll;
    RECT client = ClientRectOf(*w);
    POINT origin = ClientOrigin(hwnd);
    int along = vertical ? event.pt.y - origin.y : event.pt.x - origin.x;
    BarGeometry g = Geometry(s, vertical ? client.bottom : client.right);

    if (event.kind == InputKind::MouseDown && event.button == MouseButton::Left) {
        // Stays -1 when the press is on the thumb; 0 would not do, as that is SB_LINEUP.
        int code = -1;
        if (along < kArrow)
            code = SB_LINEUP;
        else if (along >= g.length - kArrow)
            code = SB_LINEDOWN;
        else if (along < g.thumbStart)
            code = SB_PAGEUP;
        else if (along >= g.thumbStart + g.thumbLength)
            code = SB_PAGEDOWN;
        // grabOffset is how far into the thumb the press fell, so the thumb does not jump to the
        // pointer. -1 marks a press elsewhere, whose later moves send nothing.
        scrollDrag_ = ScrollDrag{hwnd, bar, code < 0 ? along - g.thumbStart : -1};
        s.trackPos = s.pos;
        if (code >= 0)
            Send(hwnd, message, MAKEWPARAM(code, 0), 0);
        return true;
    }
    if (!scrollDrag_)
        return event.kind != InputKind::MouseMove;
    if (event.kind == InputKind::MouseMove && scrollDrag_->grabOffset >= 0) {
        int track = std::max(1, g.length - 2 * kArrow - g.thumbLength);
        // The inverse of Geometry: with the bar of 200 and thumb of 16, a pointer at 110 grabbed
        // at offset 8 gives 110 - 8 - 17 = 85, and 85 * 90 / 150 = 51.
        int start = along - scrollDrag_->grabOffset - kArrow;
        int pos = s.min + int(std::int64_t(start) * (MaxPosition(s) - s.min) / track);
        s.trackPos = std::clamp(pos, s.min, MaxPosition(s));
        // The message has room for 16 bits of the position; GetScrollInfo gives the whole of it in
        // nTrackPos.
        Send(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, s.trackPos), 0);
        return true;
    }
    if (event.kind == InputKind::MouseUp && event.button == MouseButton::Left) {
        bool wasThumb = scrollDrag_->grabOffset >= 0;
        // Copied before any message is sent, because a handler may destroy the window that s
        // belongs to.
        int trackPos = s.trackPos;
        scrollDrag_.reset();
        if (wasThumb)
            Send(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, trackPos), 0);
        if (Find(hwnd))
            Send(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        return true;
    }
    return true;
}

}
