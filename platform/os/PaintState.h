#pragma once
// The painting side of the window system: which windows wait for WM_PAINT
// and over which area, the back buffers top-level windows paint into, the
// frames presented (ScreenFrame) and, for those who read it, the whole
// composed screen, each with the areas that changed since they were last
// composed. It works on window records it is
// handed; walking the tree (children, ancestors, visibility) stays with the
// window system. UI thread only.
#include "platform/os/Compositor.h"
#include "platform/os/ScreenFrame.h"
#include "platform/os/ScreenPiece.h"
#include "platform/os/SurfacePtr.h"
#include "platform/os/Window.h"
#include "platform/os/WinTypes.h"

#include <cairo.h>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace os {

class PaintState {
public:
    PaintState();

    // Adds region to the window's invalid area; false when a layered window
    // or an empty region leaves nothing to paint.
    bool AddInvalid(Window& w, const cairo_region_t* region, bool erase);
    // Takes rect (all when null) out of the invalid area; a window left
    // with nothing invalid no longer waits.
    void Validate(Window& w, const RECT* rect);
    // Drops the invalid area; the erase request stays.
    void DropInvalid(Window& w);
    // What BeginPaint paints: the invalid area (null when none) and whether
    // the background is to be erased. The window no longer waits.
    RegionPtr TakeInvalid(Window& w, bool* erase);
    std::optional<RECT> InvalidBounds(const Window& w) const;
    bool IsWaiting(HWND hwnd) const { return waiting_.count(hwnd) != 0; }
    const std::unordered_set<HWND>& Waiting() const { return waiting_; }
    void Forget(HWND hwnd) { waiting_.erase(hwnd); }

    // A WM_PAINT handler that called BeginPaint keeps what it invalidated
    // after EndPaint (another frame follows); the count tells them apart.
    void CountBeginPaint() { ++beginPaints_; }
    std::uint64_t BeginPaints() const { return beginPaints_; }

    // The whole screen changed.
    void MarkScreenDirty();
    // Only this area (screen coordinates) changed.
    void MarkScreenDirty(const cairo_region_t* screenArea);
    // The caret moved, showed or hid: composing takes where it was and
    // where it is.
    void MarkCaretChanged() { screenDirty_ = true; }
    // Whether the screen changed since the last call.
    bool TakeScreenDirty();
    // The whole screen at size, composed from the layers, bottom to top,
    // with the caret (screen rectangle) inverted over them. Made on the
    // first call and kept from then on: only the areas that changed since
    // the last call are composed again.
    cairo_surface_t* Compose(SIZE size, const std::vector<CompositorLayer>& bottomToTop,
                             const std::optional<RECT>& caret);
    // What a present shows, from the same layers (see ScreenFrame).
    std::vector<ScreenPiece> ComposeFrame(SIZE size, const std::vector<CompositorLayer>& bottomToTop,
                                          const std::optional<RECT>& caret);
    // The area of the screen changed for the frames since the last call,
    // within the screen: what a display showing the last frame must take
    // again.
    RegionPtr TakePresentArea() { return frame_.TakeChanged(); }

    // A top-level window's back buffer follows its size, keeping what it
    // already painted.
    static void FitBackBuffer(Window& w);
    static SurfacePtr CopyPixels(cairo_surface_t* source, int x, int y, int width, int height);
    // The same copy kept as a layered window's pixels, in a window buffer.
    static SurfacePtr CopyLayeredPixels(cairo_surface_t* source, int x, int y, int width, int height);
    // Moves the pixels of visible (window coordinates, at offset in buffer)
    // by dx, dy, clipped to visible.
    static void ScrollPixels(cairo_surface_t* buffer, POINT offset, const cairo_region_t* visible, int dx, int dy);

    static cairo_rectangle_int_t ToCairo(const RECT& r);
    static RECT FromCairo(const cairo_rectangle_int_t& r);
    static void ClipToRegion(cairo_t* cr, const cairo_region_t* region);

private:
    static SurfacePtr CopyInto(SurfacePtr copy, cairo_surface_t* source, int x, int y);
    void AddChanged(const cairo_rectangle_int_t& area);
    void AddToScreen(const cairo_rectangle_int_t& area);
    void AddCaretChange(const std::optional<RECT>& caret);

    std::unordered_set<HWND> waiting_;
    std::uint64_t beginPaints_ = 0;
    bool screenDirty_ = true;
    // The whole screen, for those who read it; null until first asked for.
    SurfacePtr screen_;
    RegionPtr composeArea_;  // not composed into screen_ since it changed
    std::optional<RECT> lastCaret_;
    Compositor compositor_;
    ScreenFrame frame_;
};

}
