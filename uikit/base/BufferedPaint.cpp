/*
 * Layers the back colour, the optional GDI pass and the Graphics pass in a memory DC, then blits
 * the result.
 */
#include "uikit/base/BufferedPaint.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/MemoryDC.h"

void PaintBuffered(gfx::DC& dc, int cx, int cy, os::COLORREF back, const std::function<void(gfx::Graphics*)>& draw,
                   const std::function<void(gfx::DC&)>& drawGdi)
{
    if (cx <= 0 || cy <= 0)
        return;
    gfx::Bitmap bitmap(cx, cy);
    gfx::MemoryDC memory;
    memory.SelectBitmap(&bitmap);
    memory.FillSolidRect(0, 0, cx, cy, back);
    if (drawGdi)
        drawGdi(memory);
    {
        // The scope ends the Graphics before the blit reads the bitmap.
        gfx::Graphics graphics(memory);
        draw(&graphics);
    }
    dc.BitBlt(0, 0, cx, cy, memory, 0, 0);
    memory.SelectBitmap(nullptr);
}
