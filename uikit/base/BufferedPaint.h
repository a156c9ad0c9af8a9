#pragma once
// The toolkit windows' one way to paint without flicker: the picture is
// made in an off-screen bitmap of the window's size, filled with the back
// colour, and copied to the window in one step.
#include <functional>

#include "platform/gfx/DC.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/WinTypes.h"

// Paints cx × cy into dc: the GDI pass (when given) and then the Graphics
// pass draw on the off-screen bitmap. Nothing for an empty size.
void PaintBuffered(gfx::DC& dc, int cx, int cy, os::COLORREF back, const std::function<void(gfx::Graphics*)>& draw,
                   const std::function<void(gfx::DC&)>& drawGdi = nullptr);
