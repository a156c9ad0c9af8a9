#pragma once
#include "platform/gfx/Color.h"

namespace gfx {

// A GDI solid brush as selected into a device context.
struct GdiBrush {
    ColorRef color = 0xFFFFFF;
    bool null = false;

    static GdiBrush Null() { return {0, true}; }
};

}
