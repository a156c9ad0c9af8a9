/*
 * Gives popups their creation, placement, scrolling and shadow upkeep. Scroll codes and wheel
 * turns become a pixel step; LimitStep trims it to the content, and the result moves the stored
 * position, the scroll bar and the window's pixels together. SetContentSize has to come before
 * SetScrollRange, which compares the view with the content to set the page sizes those limits use.
 */
#include "uikit/base/CUIWndShadow.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/BufferedPaint.h"

#include <algorithm>

CUIWndShadow::CUIWndShadow() : TypedWnd(kEmptyPopupTemplate, nullptr) {}

CUIWndShadow::~CUIWndShadow() = default;

bool CUIWndShadow::Create(os::CWnd* owner, int showCommand)
{
    if (!os::CDialogEx::Create(kEmptyPopupTemplate, owner))
        return false;
    baseHwnd_ = m_hWnd;
    subclassKey_ = m_hWnd;
    CreateGdiObjects();
    // The shadow hooks the window's procedure, so the window must exist first. It starts hidden
    // and ShowWindow below leaves it so; ShowPopup or MoveTo brings it up.
    shadow_.Create(m_hWnd, false);
    ownerHwnd_ = owner ? owner->GetSafeHwnd() : nullptr;
    ShowWindow(showCommand);
    return true;
}

void CUIWndShadow::PaintBuffered(gfx::DC& dc, int cx, int cy, os::COLORREF back)
{
    ::PaintBuffered(dc, cx, cy, back, [this](gfx::Graphics* g) { Draw(g); }, [this](gfx::DC& memory) { DrawGDI(memory); });
    layoutDirty_ = 0;
}

void CUIWndShadow::MoveTo(const os::RECT& rect, bool withShadow)
{
    MoveWindow(rect, true);
    if (withShadow)
        shadow_.Show(true);
}

void CUIWndShadow::SetPosition(int x, int y)
{
    SetWindowPos(nullptr, x, y, 0, 0, os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
}

void CUIWndShadow::FitRectToScreen(os::RECT* rect)
{
    const int screenWidth = os::GetSystemMetrics(os::SM_CXSCREEN);
    int usableHeight = os::GetSystemMetrics(os::SM_CYSCREEN);
    const os::RECT taskBar = os::GetTaskBarRect();
    // Only a task bar whose top lies below the screen's upper edge takes height away; one that
    // starts at 0, along the top or a side, does not.
    if (!taskBar.IsEmpty() && taskBar.top > 0)
        usableHeight -= taskBar.Height();
    const int width = rect->Width();
    const int height = rect->Height();
    if (rect->bottom > usableHeight - kScreenMargin) {
        // The opposite edge follows so the size stays: with a usable height of 1040, a rectangle
        // from 900 to 1100 moves to 830 to 1030.
        rect->bottom = usableHeight - kScreenMargin;
        rect->top = rect->bottom - height;
    }
    if (rect->right > screenWidth - kScreenMargin) {
        rect->right = screenWidth - kScreenMargin;
        rect->left = rect->right - width;
    }
}

void CUIWndShadow::SetScrollRange(int viewWidth, int viewHeight)
{
    auto axis = [this](int bar, int view, int content, int& page, float& position) {
        os::SCROLLINFO info;
        info.fMask = os::SIF_RANGE | os::SIF_PAGE | os::SIF_POS;
        // The view becomes the page only when the content overflows it. A position left from
        // longer content is pulled back: content 500 and view 200 cap it at 299. nMax is
        // inclusive, hence 499 for that content.
        if (view < content) {
            page = view;
            position = std::min(position, float(content - page - 1));
            info.nMax = content - 1;
        } else {
            page = 0;
        }
        info.nPage = os::UINT(page);
        info.nPos = int(position);
        os::SetScrollInfo(m_hWnd, bar, &info, true);
    };
    axis(os::SB_HORZ, viewWidth, contentWidth_, hPage_, hPos_);
    axis(os::SB_VERT, viewHeight, contentHeight_, vPage_, vPos_);
}

void CUIWndShadow::ShowPopup(int showCommand)
{
    ShowWindow(showCommand);
    shadow_.Show(showCommand != os::SW_HIDE);
}

void CUIWndShadow::OnSize(int width, int height)
{
    DefaultHandling();
    clientSize_ = {width, height};
    // The shadow's bitmap is built for one owner size, so a resize has to draw it again.
    shadow_.Update();
}

void CUIWndShadow::OnMouseLeaveMessage()
{
    cursorRefreshPending_ = 1;
    trackingArmed_ = 0;
    // Cleared before OnMouseLeave runs, so the handler already sees the pointer as gone.
    hovered_ = 0;
    OnMouseLeave();
}

int CUIWndShadow::LimitStep(int step, float position, int content, int page)
{
    // With content 500 and page 200 the position ends at 300, so a step of 8 from 296 is cut to 4.
    // The inner max keeps the upper bound from going below 0 when the page exceeds the content.
    const float target = std::clamp(position + float(step), 0.0f, float(std::max(0, content - page)));
    return int(target - position);
}

namespace {

// The step a scroll code asks for, or 0.
int StepForCode(int code, int position, float current, int page)
{
    switch (code) {
    case os::SB_LINEUP: return -CUIWndShadow::kLineStep;
    case os::SB_LINEDOWN: return CUIWndShadow::kLineStep;
    case os::SB_PAGEUP: return -page;
    case os::SB_PAGEDOWN: return page;
    // The thumb reports an absolute position, so the step is its distance from the current one:
    // 120 against 100 gives 20.
    case os::SB_THUMBTRACK: return position - int(current);
    default: return 0;
    }
}

}

void CUIWndShadow::ScrollVertically(int step)
{
    const int d = LimitStep(step, vPos_, contentHeight_, vPage_);
    if (d == 0)
        return;
    vPos_ += float(d);
    os::SetScrollPos(m_hWnd, os::SB_VERT, int(vPos_), true);
    // The pixels move against the position: scrolling down by d shifts them up by d.
    os::ScrollWindow(m_hWnd, 0, -d);
}

void CUIWndShadow::OnVScroll(int code, int position)
{
    ScrollVertically(StepForCode(code, position, vPos_, vPage_));
}

void CUIWndShadow::OnHScroll(int code, int position)
{
    if (contentWidth_ == 0)
        return;
    const int d = LimitStep(StepForCode(code, position, hPos_, hPage_), hPos_, contentWidth_, hPage_);
    if (d == 0)
        return;
    hPos_ += float(d);
    os::SetScrollPos(m_hWnd, os::SB_HORZ, int(hPos_), true);
    os::ScrollWindow(m_hWnd, -d, 0);
}

os::LRESULT CUIWndShadow::OnMouseWheel(os::MouseFlags, int delta, os::POINT)
{
    if (!WheelScrolls())
        return DefaultHandling();
    // One wheel notch up is a delta of 120 and becomes a step of -60, towards the top.
    ScrollVertically(delta / -2);
    return 1;
}

os::LRESULT CUIWndShadow::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The attachment helper sees each message first; what it handles goes no further.
    if (attached_.Handle(m_hWnd, message, wParam, lParam))
        return 1;
    return DefaultHandling();
}
