/*
 * Draws each paint into a fresh off-screen bitmap and copies it to the window in one step. Resize
 * only stores the size, so Draw does nothing until both sides are positive.
 */
#include "canvas/draw/CGDIDrawDrive.h"

#include "canvas/draw/GDIDraw.h"
#include "platform/gfx/MemoryDC.h"

CGDIDrawDrive::CGDIDrawDrive()
{
    backEnd_ = std::make_unique<GDIDraw>();
}

void CGDIDrawDrive::Draw(gfx::DC* paintDC)
{
    if (!paintDC || width_ <= 0 || height_ <= 0)
        return;
    gfx::Bitmap bitmap(width_, height_, gfx::PixelFormat::Rgb24);
    if (!bitmap.IsValid())
        return;
    gfx::MemoryDC memory;
    memory.SelectBitmap(&bitmap);
    memory.FillSolidRect(0, 0, width_, height_, backColor_);
    backEnd_->SetDC(&memory);
    RunCallback();
    paintDC->BitBlt(0, 0, width_, height_, memory, 0, 0);
    // Cleared because the memory DC is local and dies on return.
    backEnd_->SetDC(nullptr);
    memory.SelectBitmap(nullptr);
}

void CGDIDrawDrive::Resize(int width, int height)
{
    width_ = width;
    height_ = height;
}
