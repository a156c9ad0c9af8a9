#include "canvas/CUWrokEventView.h"

#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"

CUWrokEventView::CUWrokEventView() = default;

CUWrokEventView::~CUWrokEventView()
{
    // The page view may hand the renderer to image caches: it goes first.
    pageView_.reset();
    draw_.reset();
}

void CUWrokEventView::SetDraw(std::unique_ptr<BaseDraw> draw)
{
    draw_ = std::move(draw);
}

CPageSelection* CUWrokEventView::GetSelection() const
{
    return pageView_ ? &pageView_->GetSelection() : nullptr;
}

CActionHistory* CUWrokEventView::GetHistory() const
{
    return pageView_ ? &pageView_->GetHistory() : nullptr;
}

void CUWrokEventView::Show(bool show)
{
    ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
    scrollBars_.Show(show);
}

void CUWrokEventView::AdoptPageView(std::unique_ptr<CPageView> view)
{
    if (view)
        pageView_ = std::move(view);
}

os::LRESULT CUWrokEventView::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case kForwardedKeyDown: OnCanvasKeyDown(int(wParam)); return 1;
    case kForwardedKeyUp: OnCanvasKeyUp(int(wParam)); return 1;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
