#pragma once
// Paints through GDIDraw into a memory bitmap of the surface's size, filled
// with the background colour, and copies it to the paint DC.
#include "canvas/draw/CDrawDrive.h"

class CGDIDrawDrive : public CDrawDrive {
public:
    CGDIDrawDrive();

    void Draw(gfx::DC* paintDC) override;
    void Resize(int width, int height) override;

private:
    int width_ = 0;
    int height_ = 0;
};
