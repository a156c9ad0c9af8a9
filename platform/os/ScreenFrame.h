#pragma once
// What a present shows, without composing the whole screen each time. An
// opaque window over the whole screen (the maximised main window) is shown
// straight from its back buffer; only the windows above it (dialogs, menus,
// their shadows) are composed, into a buffer of their bounds, and the caret
// into one of its own. Without such a window everything is composed, into a
// buffer of the screen's size. UI thread only.
#include "platform/os/Compositor.h"
#include "platform/os/ScreenPiece.h"
#include "platform/os/SurfacePtr.h"
#include "platform/os/WinTypes.h"

#include <cairo.h>
#include <optional>
#include <vector>

namespace os {

class ScreenFrame {
public:
    ScreenFrame();

    // This area (screen coordinates) changed since the last frame.
    void MarkChanged(const cairo_region_t* area);
    void MarkChanged(const cairo_rectangle_int_t& area);
    // The pieces of the screen at size from the layers, bottom to top, with
    // the caret (screen rectangle) inverted over them; what is composed is
    // brought up to date over the area changed since the last frame.
    std::vector<ScreenPiece> Compose(SIZE size, const std::vector<CompositorLayer>& bottomToTop,
                                     const std::optional<RECT>& caret);
    // The area changed since the last call, within the screen of the last
    // frame: what a display showing the last frame must take again.
    RegionPtr TakeChanged();

private:
    // The topmost window over the screen whose back buffer holds every
    // pixel of it.
    static std::optional<std::size_t> ShownDirectly(const std::vector<CompositorLayer>& bottomToTop, const RECT& screen);
    // The bounds, within the screen, of the layers above the one at index.
    static RECT BoundsAbove(const std::vector<CompositorLayer>& bottomToTop, std::size_t index, const RECT& screen);
    void ComposeAbove(const RECT& bounds, const std::vector<CompositorLayer>& bottomToTop);
    void ComposeCaret(const RECT& caret, const std::vector<CompositorLayer>& bottomToTop);

    RegionPtr changed_;
    RegionPtr taken_;  // changed within the screen, not yet taken
    SurfacePtr above_;
    RECT aboveRect_;
    SurfacePtr caretPixels_;
    std::optional<RECT> lastCaret_;
    Compositor compositor_;
};

}
