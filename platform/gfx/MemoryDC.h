#pragma once
// CreateCompatibleDC: a device context with nothing to draw on until a
// bitmap is selected into it. While selected, the bitmap is in its drawing
// state (premultiplied); selecting another bitmap or destroying the DC
// returns it to straight alpha.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DC.h"

namespace gfx {

class MemoryDC : public DC {
public:
    MemoryDC() = default;
    ~MemoryDC() override;

    // Returns the previously selected bitmap (null at first).
    Bitmap* SelectBitmap(Bitmap* bitmap);
    Bitmap* SelectedBitmap() const { return bitmap_; }

private:
    Bitmap* bitmap_ = nullptr;
};

}
