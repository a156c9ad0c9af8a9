#pragma once
#include "platform/gfx/Color.h"

namespace gfx {

// A GDI pen as selected into a device context: solid, whole-pixel width.
struct GdiPen {
    ColorRef color = 0;
    int width = 1;
    bool null = false;

    static GdiPen Null() { return {0, 0, true}; }
};

}
