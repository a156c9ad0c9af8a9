/*
 * Runs a small popup whose geometry comes from the anchor rectangle. SetAnchorRect has to be
 * called before the dialog starts, because OnInitDialog moves the window there and derives the
 * close box and its cross from the width. Painting is buffered and goes through the virtual Draw,
 * so a subclass can extend it. Mouse messages are passed to close_, whose results decide when the
 * close box is repainted and when the dialog ends.
 */
#include "uikit/base/CUIPanle.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/BufferedPaint.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

namespace {

constexpr int kCloseSize = 18;
constexpr int kCloseMargin = 2;
constexpr int kCrossInset = 4;
constexpr int kTitleLeft = 8;
constexpr float kTitleSize = 12.0f;

}

CUIPanle::CUIPanle() : TypedWnd(kEmptyPopupTemplate, nullptr) {}

CUIPanle::~CUIPanle() = default;

// Only the top-left corner is converted to screen coordinates; width and height are carried over
// unchanged.
void CUIPanle::SetAnchorRect(const os::RECT& rect, os::CWnd* relativeTo)
{
    anchorWindow_ = relativeTo;
    anchor_ = rect;
    if (!relativeTo)
        return;
    os::POINT topLeft{rect.left, rect.top};
    relativeTo->ClientToScreen(&topLeft);
    anchor_ = {topLeft.x, topLeft.y, topLeft.x + rect.Width(), topLeft.y + rect.Height()};
}

bool CUIPanle::OnInitDialog()
{
    TypedWnd::OnInitDialog();
    MoveWindow(anchor_, true);
    shadow_.Create(m_hWnd, true);
    const int width = anchor_.Width();
    // On a panel 200 wide the box runs from (180, 2) to (198, 20), and the cross inside it from
    // (184, 6) to (194, 16).
    closeBox_ = {width - kCloseMargin - kCloseSize, kCloseMargin, width - kCloseMargin, kCloseMargin + kCloseSize};
    crossStart_ = {closeBox_.left + kCrossInset, closeBox_.top + kCrossInset};
    crossEnd_ = {closeBox_.right - kCrossInset, closeBox_.bottom - kCrossInset};
    // Comes last so that a subclass finds the window in place and the close box computed.
    CreateContent();
    return true;
}

void CUIPanle::DescribeItems(os::ItemSink& sink) const
{
    sink.Text(title_);
    sink.Item({.text = L"×", .rect = closeBox_, .id = os::IDCANCEL, .selected = close_.IsHovered()});
}

void CUIPanle::DrawTitleStrip(gfx::Graphics* g)
{
    const int width = anchor_.Width();
    g->FillRectangle(stripBrush_, 0, 0, float(width), float(kTitleHeight));
    if (title_.empty())
        return;
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    format.SetLineAlignment(gfx::StringAlignment::Center);
    const gfx::Font font(UIToolkit().GetResourceManager().DefaultFace(), kTitleSize);
    // The width makes the title end where the close box begins: on a panel 200 wide, 8 + 172 =
    // 180.
    g->DrawString(title_, font,
                  {float(kTitleLeft), 0, float(closeBox_.left - kTitleLeft), float(kTitleHeight)}, format,
                  titleBrush_);
}

void CUIPanle::Draw(gfx::Graphics* g)
{
    DrawTitleStrip(g);
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    g->FillEllipse(close_.IsHovered() ? closeHoverBrush_ : closeBrush_, float(closeBox_.left), float(closeBox_.top),
                   float(closeBox_.Width()), float(closeBox_.Height()));
    g->DrawLine(crossPen_, float(crossStart_.x), float(crossStart_.y), float(crossEnd_.x), float(crossEnd_.y));
    // The two stored points describe one diagonal; swapping their x values gives the other.
    g->DrawLine(crossPen_, float(crossEnd_.x), float(crossStart_.y), float(crossStart_.x), float(crossEnd_.y));
    g->SetSmoothingMode(gfx::SmoothingMode::None);
}

void CUIPanle::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, anchor_.Width(), anchor_.Height(), backColour_, [this](gfx::Graphics* g) { Draw(g); });
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIPanle::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    DefaultHandling();
    if (close_.OnLButtonDown(m_hWnd, point, closeBox_).changed)
        InvalidateRect(&closeBox_, false);
}

void CUIPanle::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    // The click result is kept so that the box is repainted before the dialog is ended.
    const bool closed = close_.OnLButtonUp(m_hWnd, point, closeBox_).clicked;
    InvalidateRect(&closeBox_, false);
    if (closed)
        EndDialog(os::IDCANCEL);
    DefaultHandling();
}

void CUIPanle::OnMouseMove(os::MouseFlags, os::POINT point)
{
    if (close_.OnMouseMove(m_hWnd, point, closeBox_).changed)
        InvalidateRect(&closeBox_, false);
    DefaultHandling();
}

void CUIPanle::OnCaptureChanged(os::HWND gaining)
{
    close_.OnCaptureChanged(m_hWnd, gaining);
    DefaultHandling();
}
