/*
 * Animates a two-colour sweep: each timer tick advances progress_ and invalidates, and Draw turns
 * progress_ and phase_ into a background and a bar. The brushes are built from the stored colours
 * when the window is created, and again when the colours change later.
 */
#include "uikit/base/CUILoading.h"

#include "platform/os/WindowApi.h"

void CUILoading::SetColors(os::COLORREF back, os::COLORREF first, os::COLORREF second)
{
    back_ = back;
    first_ = first;
    second_ = second;
    // Colours may come after the window: the brushes follow them.
    if (m_hWnd)
        MakeBrushes();
}

void CUILoading::MakeBrushes()
{
    firstBrush_ = CreateSolidBrush(first_);
    secondBrush_ = CreateSolidBrush(second_);
}

bool CUILoading::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUILoading");
    MakeBrushes();
    return created;
}

void CUILoading::Start(os::UINT intervalMs)
{
    SetTimer(kTimerId, intervalMs);
}

void CUILoading::Stop()
{
    KillTimer(kTimerId);
    progress_ = 0;
    phase_ = -1;
    Invalidate(false);
}

void CUILoading::OnTimer(os::UINT_PTR id)
{
    if (id == kTimerId) {
        progress_ += kStep;
        if (progress_ > 100) {
            progress_ = 0;
            // Phase -1 goes to 1, then 1 and 0 alternate. From zero, 33 ticks reach 99; the 34th
            // gives 102 and starts a new sweep.
            phase_ = phase_ == 1 ? 0 : 1;
        }
        Invalidate(false);
    }
    DefaultHandling();
}

void CUILoading::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        const os::RECT client = GetClientRect();
        PaintBuffered(dc, client.Width(), client.Height(), back_);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUILoading::Draw(gfx::Graphics* g)
{
    const float cx = float(clientSize_.cx);
    const float cy = float(clientSize_.cy);
    // The fill has the colour of the previous sweep's bar. In phase -1 nothing has swept yet, so
    // only the bar is drawn.
    const gfx::SolidBrush* fill = phase_ == 1 ? firstBrush_.get() : phase_ == 0 ? secondBrush_.get() : nullptr;
    const gfx::SolidBrush* bar = phase_ == 1 ? secondBrush_.get() : firstBrush_.get();
    if (fill)
        g->FillRectangle(*fill, 0, 0, cx, cy);
    if (bar)
        g->FillRectangle(*bar, 0, 0, cx * progress_ / 100, cy);
}
