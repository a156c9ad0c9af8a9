#pragma once
// The Pango context of the calling thread: its own font map, 96 DPI, no
// hinting of metrics (fractional advances, so per-character measuring adds
// up like whole-line measuring), grey anti-aliasing, language zh-cn.
// Measuring and drawing use the same context, so they agree.
#include <pango/pango.h>

namespace gfx {

class TextContext {
public:
    static PangoContext* ForThread();
};

}
