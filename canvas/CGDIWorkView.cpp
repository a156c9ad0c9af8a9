#include "canvas/CGDIWorkView.h"

#include <algorithm>

#include "canvas/draw/BaseDraw.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/os/WindowApi.h"

CGDIWorkView::~CGDIWorkView() = default;

void CGDIWorkView::PaintView()
{
    os::PAINTSTRUCT ps;
    cairo_t* hdc = os::BeginPaint(m_hWnd, &ps);
    BaseDraw* draw = GetDraw();
    if (!hdc || !IsPaintReady() || !draw || clientWidth_ <= 0 || clientHeight_ <= 0) {
        os::EndPaint(m_hWnd, &ps);
        return;
    }
    const int width = std::max(clientWidth_, extentWidth_);
    const int height = std::max(clientHeight_, extentHeight_);
    gfx::DC window(hdc);
    gfx::Bitmap frame(clientWidth_, clientHeight_, gfx::PixelFormat::Rgb24);
    {
        gfx::MemoryDC memory;
        memory.SelectBitmap(&frame);
        memory.FillSolidRect(0, 0, clientWidth_, clientHeight_, kWorkAreaColour);
        draw->SetDC(&memory);
        draw->SetScale(GetZoomFactor());
        DrawPage(width, height, true);
        draw->SetDC(nullptr);
        // gfx clips the copy to both surfaces.
        window.BitBlt(0, 0, width, height, memory, 0, 0);
        memory.SelectBitmap(nullptr);
    }
    os::EndPaint(m_hWnd, &ps);
    CWorkView::PaintView();
}
