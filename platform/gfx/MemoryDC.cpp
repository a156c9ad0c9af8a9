/*
 * Swaps the bitmap a DC draws on, detaching from the old one before EndDraw ends its drawing.
 */
#include "platform/gfx/MemoryDC.h"

#include <utility>

namespace gfx {

MemoryDC::~MemoryDC()
{
    SelectBitmap(nullptr);
}

Bitmap* MemoryDC::SelectBitmap(Bitmap* bitmap)
{
    Detach();
    Bitmap* previous = std::exchange(bitmap_, bitmap);
    if (previous)
        previous->EndDraw();
    if (bitmap_)
        Attach(bitmap_->BeginDraw());
    return previous;
}

}
