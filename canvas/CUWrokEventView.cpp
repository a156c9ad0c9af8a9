#include "canvas/CUWrokEventView.h"

#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/WindowApi.h"

namespace {

constexpr int kEditKey = 0x71;  // F2

}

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

os::LRESULT CUWrokEventView::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_IME_STARTCOMPOSITION && textEditor_.IsEditing())
        os::ImmSetCompositionPoint(m_hWnd, textEditor_.GetCaretPoint());
    return CUControls::WindowProc(message, wParam, lParam);
}

bool CUWrokEventView::BeginTextEdit()
{
    CPageSelection* selection = GetSelection();
    if (!selection || selection->GetCount() != 1)
        return false;
    CElemeBaseAttrModel* element = selection->GetFirst();
    if (!element->CanHoldText() || !element->GetDrawObject())
        return false;
    textEditor_.BeginEdit(*element);
    return textEditor_.IsEditing();
}

bool CUWrokEventView::OnCommandKey(int key, os::LPARAM)
{
    if (key != kEditKey)
        return false;
    BeginTextEdit();
    return true;
}

void CUWrokEventView::OnChar(wchar_t character, os::KeyFlags)
{
    textEditor_.OnCharMsg(character, os::GetKeyState(os::VK_CONTROL) < 0);
}

void CUWrokEventView::OnLButtonDblClk(os::MouseFlags, os::POINT)
{
    BeginTextEdit();
    DefaultHandling();
}

void CUWrokEventView::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    if (!textEditor_.OnLButtonDown(point, flags.shift))
        CUControls::OnLButtonDown(flags, point);
}

void CUWrokEventView::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    if (!textEditor_.OnLButtonUp())
        CUControls::OnLButtonUp(flags, point);
}

void CUWrokEventView::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    if (!textEditor_.OnMouseMove(point))
        CUControls::OnMouseMove(flags, point);
}

void CUWrokEventView::AdoptPageView(std::unique_ptr<CPageView> view)
{
    if (view)
        pageView_ = std::move(view);
}

os::LRESULT CUWrokEventView::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case kForwardedKeyDown:
        // The editor takes every key first while it edits.
        if (!textEditor_.OnKeyDown(int(wParam)) && !OnCommandKey(int(wParam), lParam))
            OnCanvasKeyDown(int(wParam));
        return 1;
    case kForwardedKeyUp:
        if (!textEditor_.IsEditing())
            OnCanvasKeyUp(int(wParam));
        return 1;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
