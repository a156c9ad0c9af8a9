/*
 * Turns presses, drags, wheel turns and range changes into one position between 0 and the range,
 * and moves the content to match. User steps go through MoveBy, which limits them, updates the
 * position and then calls ScrollContent to shift or repaint the content and report the position.
 * Thumb pixels and content pixels are converted by a scale that depends on the bar's length and
 * range, so it is worked out again before each drawing and each press.
 */
#include "uikit/base/CUIScrollDialog.h"

#include "platform/gfx/MemoryDC.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>

namespace {

constexpr int kEndDiameter = CUIScrollDialog::kThickness;

}

CUIScrollDialog::CUIScrollDialog(os::CWnd* content) : TypedWnd(kEmptyPopupTemplate, content), content_(content) {}

CUIScrollDialog::~CUIScrollDialog() = default;

bool CUIScrollDialog::OnInitDialog()
{
    TypedWnd::OnInitDialog();
    baseHwnd_ = m_hWnd;
    // A bar shows beside its content without ever taking the activation, so
    // a closing question hands it back to the dialog, not to the bar.
    ModifyStyleEx(0, os::WS_EX_LAYERED | os::WS_EX_TOOLWINDOW);
    // The alpha applies only to a window that already has the layered style, so this follows
    // ModifyStyleEx. 150 of 255 is about 59 percent opaque.
    os::SetLayeredWindowAttributes(m_hWnd, 0, kAlpha, os::LWA_ALPHA);
    thumbBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
    return true;
}

void CUIScrollDialog::AttachToOwner(os::CWnd* content)
{
    content_ = content;
    // Posted, not sent: the content handles it from its message queue, after the caller has gone
    // on.
    os::PostMessage(content->GetSafeHwnd(), ToolkitMsg::AttachWindow, 0, reinterpret_cast<os::LPARAM>(m_hWnd));
}

void CUIScrollDialog::SetRange(bool vertical, int range, int scrollWindowMode)
{
    // The range must not be negative, or the clamp bounds would cross. As positions start at 0 and
    // SetPos and MoveBy keep them from going below it, only the upper limit matters: position 300
    // with a new range of 120 gives a change of -180, and the content moves down 180 pixels.
    const int change = std::clamp(position_, -range, range) - position_;
    vertical_ = vertical;
    range_ = range;
    scrollWindowMode_ = scrollWindowMode;
    // The content follows only the change of position, on this bar's axis.
    if (change != 0) {
        position_ += change;
        ScrollContent(vertical ? 0 : -change, vertical ? -change : 0);
    }
    Invalidate(false);
}

// Reads position_ and vertical_ for the report, so callers must update both before calling.
void CUIScrollDialog::ScrollContent(int dx, int dy)
{
    if (!content_)
        return;
    if (scrollWindowMode_)
        os::ScrollWindow(content_->GetSafeHwnd(), dx, dy);
    else
        content_->Invalidate(false);
    content_->SendMessage(ToolkitMsg::ScrollPosition, vertical_ ? 1 : 0, position_);
}

// Unlike MoveBy, this reports the position even when it has not changed, and neither shifts nor
// invalidates the content itself.
void CUIScrollDialog::SetPos(int position)
{
    position_ = std::clamp(position, 0, std::max(0, range_));
    if (content_)
        content_->SendMessage(ToolkitMsg::ScrollPosition, vertical_ ? 1 : 0, position_);
    Invalidate(false);
}

void CUIScrollDialog::MoveBy(int step)
{
    // At position 90 of range 100, a step of 50 becomes 10. A step that changes nothing ends here,
    // without a report to the content.
    const int d = std::clamp(position_ + step, 0, std::max(0, range_)) - position_;
    if (d == 0)
        return;
    position_ += d;
    ScrollContent(vertical_ ? 0 : -d, vertical_ ? -d : 0);
    Invalidate(false);
}

void CUIScrollDialog::ScrollByWheel(int delta)
{
    if (vertical_)
        MoveBy(delta / -2);
}

// A bar 200 long with range 360 has a thumb of 20 and a scale of (200 - 20) / 360 = 0.5, so one
// thumb pixel stands for two content pixels. When the range fits in the length, the thumb shrinks
// by the range instead and both move one to one.
void CUIScrollDialog::UpdateScale()
{
    const int length = Length();
    if (range_ > length) {
        const int thumb = length / 10;
        scale_ = float(length - thumb) / float(range_);
    } else {
        scale_ = 1.0f;
    }
}

// Works out its own scale, so it does not depend on UpdateScale having run. With length 200, range
// 360 and position 100 the thumb covers 50 to 70; at position 360 it ends exactly at 200.
os::RECT CUIScrollDialog::ThumbRect() const
{
    const int length = Length();
    const int thumb = range_ > length ? length / 10 : length - range_;
    const float scale = range_ > length ? float(length - thumb) / float(range_) : 1.0f;
    const int start = int(float(position_) * scale);
    return vertical_ ? os::RECT{0, start, kThickness, start + thumb} : os::RECT{start, 0, start + thumb, kThickness};
}

void CUIScrollDialog::Draw(gfx::Graphics* g)
{
    UpdateScale();
    thumb_ = ThumbRect();
    if (!thumbBrush_)
        return;
    const float d = float(kEndDiameter);
    const float r = d / 2;
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    // Two circles form the ends and the rectangle between their centres fills the rest: a thumb
    // from 50 to 70 has circles at 50 and 62 and a rectangle from 54 to 66.
    if (vertical_) {
        const float top = float(thumb_.top);
        const float length = float(thumb_.Height());
        g->FillEllipse(*thumbBrush_, 0, top, d, d);
        g->FillEllipse(*thumbBrush_, 0, top + length - d, d, d);
        g->FillRectangle(*thumbBrush_, 0, top + r, d, length - d);
    } else {
        const float left = float(thumb_.left);
        const float length = float(thumb_.Width());
        g->FillEllipse(*thumbBrush_, left, 0, d, d);
        g->FillEllipse(*thumbBrush_, left + length - d, 0, d, d);
        g->FillRectangle(*thumbBrush_, left + r, 0, length - d, d);
    }
    g->SetSmoothingMode(gfx::SmoothingMode::None);
}

void CUIScrollDialog::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        const int cx = clientSize_.cx;
        const int cy = clientSize_.cy;
        if (cx > 0 && cy > 0) {
            // Drawn off screen and copied in one go, so the white background never flashes before
            // the thumb.
            gfx::Bitmap bitmap(cx, cy);
            gfx::MemoryDC memory;
            memory.SelectBitmap(&bitmap);
            memory.FillSolidRect(0, 0, cx, cy, os::RGB(255, 255, 255));
            {
                gfx::Graphics graphics(memory);
                Draw(&graphics);
            }
            dc.BitBlt(0, 0, cx, cy, memory, 0, 0);
            memory.SelectBitmap(nullptr);
        }
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIScrollDialog::OnSize(int width, int height)
{
    DefaultHandling();
    clientSize_ = {width, height};
}

void CUIScrollDialog::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    UpdateScale();
    thumb_ = ThumbRect();
    const int at = vertical_ ? point.y : point.x;
    const int thumbStart = vertical_ ? thumb_.top : thumb_.left;
    const int thumbEnd = vertical_ ? thumb_.bottom : thumb_.right;
    // A press on the thumb starts a drag, captured so that moves outside the narrow bar still
    // arrive. A press beside it jumps until the nearer thumb edge meets the pointer: with the
    // thumb at 50 to 70 and scale 0.5, a press at 90 moves the position by 40.
    if (at >= thumbStart && at < thumbEnd) {
        dragging_ = 1;
        lastPoint_ = point;
        SetCapture();
    } else if (at < thumbStart) {
        MoveBy(-int(float(thumbStart - at) / scale_));
    } else {
        MoveBy(int(float(at - thumbEnd) / scale_));
    }
}

void CUIScrollDialog::OnMouseMove(os::MouseFlags, os::POINT point)
{
    if (!dragging_)
        return;
    const int moved = vertical_ ? point.y - lastPoint_.y : point.x - lastPoint_.x;
    lastPoint_ = point;
    MoveBy(int(float(moved) / scale_));
}

void CUIScrollDialog::OnLButtonUp(os::MouseFlags, os::POINT)
{
    if (!dragging_)
        return;
    dragging_ = 0;
    os::ReleaseCapture();
}

bool CUIScrollDialog::PreTranslateMessage(os::MSG* msg)
{
    // Returning true ends the key's handling here, so the bar's own dialog never acts on it, even
    // without a content window.
    if ((msg->message == os::WM_KEYDOWN || msg->message == os::WM_KEYUP) && msg->hwnd == m_hWnd) {
        if (content_)
            content_->SendMessage(CommandMsg::ForwardedKey, msg->wParam, os::LPARAM(msg->message));
        return true;
    }
    return TypedWnd::PreTranslateMessage(msg);
}

void CUIScrollDialog::OnDestroy()
{
    UIToolkit().GetResourceManager().RemoveFollower(m_hWnd);
    DefaultHandling();
}

os::LRESULT CUIScrollDialog::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The attached offset sees each user message first; only those it does not take get the
    // default handling.
    if (attached_.Handle(m_hWnd, message, wParam, lParam))
        return 1;
    return DefaultHandling();
}
