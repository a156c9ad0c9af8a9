#include "canvas/CGDIWorkView.h"

#include <algorithm>
#include <optional>

#include "canvas/draw/BaseDraw.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/os/WindowApi.h"

CGDIWorkView::~CGDIWorkView() = default;

gfx::Bitmap& CGDIWorkView::FrameOfClientSize()
{
    if (!frame_ || frame_->Width() != clientWidth_ || frame_->Height() != clientHeight_)
        frame_ = std::make_unique<gfx::Bitmap>(clientWidth_, clientHeight_, gfx::PixelFormat::Rgb24);
    return *frame_;
}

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
    gfx::Bitmap& frame = FrameOfClientSize();
    // Only the repaint's rectangle reaches the window, so only what can
    // show there is painted.
    const os::RECT& clip = ps.rcPaint;
    const int clipWidth = clip.right - clip.left;
    const int clipHeight = clip.bottom - clip.top;
    {
        gfx::MemoryDC memory;
        memory.SelectBitmap(&frame);
        memory.FillSolidRect(clip.left, clip.top, clipWidth, clipHeight, kWorkAreaColour);
        // The page's own fills cover the whole page; drawn through the
        // repaint's area they cost only what shows. A snapshot is taken of
        // the whole frame, so a frame that may take one draws on all of it.
        std::optional<gfx::DC> area;
        const bool insideFrame = clip.left >= 0 && clip.top >= 0 && clip.right <= frame.Width() &&
                                 clip.bottom <= frame.Height();
        if (insideFrame && !painter_.MayTakeSnapshot())
            area.emplace(memory, clip.left, clip.top, clipWidth, clipHeight);
        draw->SetDC(area ? &*area : &memory);
        draw->SetScale(GetZoomFactor());
        painter_.SetPaintClip({clip.left, clip.top, clip.right, clip.bottom});
        DrawPage(width, height, true);
        painter_.ClearPaintClip();
        draw->SetDC(nullptr);
        area.reset();
        // gfx clips the copy to both surfaces.
        window.BitBlt(clip.left, clip.top, clipWidth, clipHeight, memory, clip.left, clip.top);
        memory.SelectBitmap(nullptr);
    }
    os::EndPaint(m_hWnd, &ps);
    CWorkView::PaintView();
}
