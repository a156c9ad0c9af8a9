/*
 * Builds the bar's three children, keeps them placed as the bar is resized, and passes messages
 * between them and the main view. Create and OnSize share LayoutRects, so both give the same
 * arrangement. Zoom values arrive from the main view as one message and leave for it as another. A
 * notice travels from ShowNotice, directly or through a timer, to ShowNoticeNow, which puts the
 * content into a toast window. Both objects outlive their windows until a later ShowNotice or the
 * destructor drops them.
 */
#include "shell/CUIToolBar.h"

#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr int kCaptionGap = 8;
constexpr int kCaptionSize = 12;
constexpr int kStatusSize = 13;
constexpr int kEditOffsetY = -3;

}

CUIToolBar::CUIToolBar()
{
    backColour_ = kBack;
}

// The content is created inside the toast, so its window is destroyed first and the toast's after
// it.
CUIToolBar::~CUIToolBar()
{
    if (content_ && content_->m_hWnd)
        content_->DestroyWindow();
    if (toast_ && toast_->m_hWnd)
        toast_->DestroyWindow();
}

// The strip is fixed at the left, while the other two follow the right edge. At a width of 1000
// the status text spans 250 to 780 and the slider 790 to 990.
void CUIToolBar::LayoutRects(os::RECT* strip, os::RECT* status, os::RECT* slider) const
{
    const int width = clientSize_.cx;
    *strip = {0, 0, 240, 60};
    *status = {250, 0, width - 220, 30};
    *slider = {width - 210, 0, width - 10, 30};
}

bool CUIToolBar::Create(os::CWnd* parent, const os::RECT& rect)
{
    const bool created = CUControls::Create(parent, rect, kId, L"CUIToolBar");
    // Must be set before LayoutRects, which takes the width from clientSize_.
    clientSize_ = {rect.Width(), rect.Height()};
    os::RECT strip, status, slider;
    LayoutRects(&strip, &status, &slider);
    commandStrip_.Create(this, strip, kCommandStripId);
    slider_.SetText(L"视图比例", kCaptionGap, L"", kNoColor, kCaptionSize);
    slider_.SetBackColor(kBack);
    slider_.SetEditOffsetY(kEditOffsetY);
    slider_.SetMaximum(kMaxZoom);
    slider_.SetValue(100);
    slider_.Create(this, slider, kSliderId);
    status_.SetBackColor(kBack);
    status_.SetRightAlign();
    status_.SetText(L"", 0, L"", kNoColor, kStatusSize);
    status_.Create(this, status, kStatusId);
    return created;
}

// Sets the same slider state as EnableForView, so whichever of the two ran last decides.
void CUIToolBar::UpdateZoomEnabled()
{
    slider_.Enable(TheApp().GetCurrentView() != nullptr, true);
}

void CUIToolBar::EnableForView(bool editBlocked)
{
    slider_.Enable(!editBlocked, true);
}

void CUIToolBar::Redraw()
{
    slider_.Redraw();
    Invalidate(false);
}

void CUIToolBar::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    // A size change can arrive while the bar's own window is being created, before the children
    // exist; there is nothing to move then.
    if (!slider_.m_hWnd)
        return;
    os::RECT strip, status, slider;
    LayoutRects(&strip, &status, &slider);
    commandStrip_.MoveWindow(strip);
    status_.MoveWindow(status);
    slider_.MoveWindow(slider);
    slider_.Redraw();
}

// A toast or content whose window is gone counts as closed. Content still waiting for its timer
// has no window either and is dropped as well, so a newer notice replaces a waiting one.
void CUIToolBar::ForgetClosedNotice()
{
    if (toast_ && !os::IsWindow(toast_->m_hWnd))
        toast_.reset();
    if (content_ && !os::IsWindow(content_->m_hWnd))
        content_.reset();
}

void CUIToolBar::ShowNotice(std::unique_ptr<CUINoticeContent> content, int delaySeconds)
{
    ForgetClosedNotice();
    if (toast_)
        return;
    content_ = std::move(content);
    // The delay is given in seconds and the timer wants milliseconds: 5 becomes 5000.
    if (delaySeconds > 0)
        SetTimer(kNoticeTimer, os::UINT(delaySeconds) * 1000);
    else
        ShowNoticeNow();
}

// The toast stays local until it is shown. If its window cannot be created, toast_ remains empty
// and a later notice is not turned away.
void CUIToolBar::ShowNoticeNow()
{
    if (!content_)
        return;
    auto toast = std::make_unique<CUIDialogRightButtomWnd>(this);
    if (!toast->Create())
        return;
    content_->SetNoticeBar(m_hWnd);
    content_->CreateIn(*toast);
    toast->ShowFor(*content_);
    toast_ = std::move(toast);
}

void CUIToolBar::OnTimer(os::UINT_PTR id)
{
    if (id != kNoticeTimer) {
        DefaultHandling();
        return;
    }
    // Window timers repeat, so it is stopped here to show the notice once.
    KillTimer(kNoticeTimer);
    ShowNoticeNow();
}

os::LRESULT CUIToolBar::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::ZoomToToolBar:
        slider_.SetValue(int(lParam));
        return 0;
    case ToolkitMsg::SliderValue:
        // The slider's value comes in wParam and goes on in lParam. It is posted, so the slider
        // does not wait for the view to zoom.
        os::PostMessage(mainView_, ToolkitMsg::ZoomFromToolBar, 0, os::LPARAM(wParam));
        return 0;
    case ToolkitMsg::StatusText:
        // lParam points to the sender's string, which must exist until this handler returns. Null
        // leaves the text as it is and just repaints.
        if (lParam)
            status_.SetTextOnly(*reinterpret_cast<const std::wstring*>(lParam));
        status_.Invalidate(false);
        return 0;
    case CommandMsg::CloseUpdateNotice:
        if (content_ && content_->m_hWnd)
            content_->DestroyWindow();
        if (toast_ && toast_->m_hWnd)
            toast_->DestroyWindow();
        return 0;
    default:
        return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
