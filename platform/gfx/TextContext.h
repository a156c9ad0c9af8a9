#pragma once
// The Pango context of the calling thread: its own font map, 96 DPI, no
// hinting of metrics (fractional advances, so per-character measuring adds
// up like whole-line measuring), grey anti-aliasing, language zh-cn.
// Measuring and drawing use the same context, so they agree.
//
// The font caches below Pango (cairo's scaled fonts and glyph pages) are
// shared by every thread and not safe to use from two at once: the font
// catalogue thread measured while the window drew and cairo crashed. Every
// call into Pango or cairo text holds Guard().
#include <mutex>
#include <pango/pango.h>

namespace gfx {

class TextContext {
public:
    static PangoContext* ForThread();
    // Recursive: a layout asks its font for metrics while holding it.
    static std::unique_lock<std::recursive_mutex> Guard();
};

}
