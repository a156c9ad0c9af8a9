/*
 * Draws a canvas ruler in two stages: the whole scale goes into a bitmap in view pixels, and each
 * paint copies that bitmap shifted by the scroll offset. The range setters only store numbers;
 * CurrentScale gathers the values that matter for this ruler's direction, and comparing them with
 * renderedScale_ decides whether the bitmap is kept. Callers therefore set the range first and
 * call SetScale last, which compares and requests the repaint. Both directions share the tick
 * code, which works on one coordinate along the ruler and swaps axes only when drawing.
 */
#include "uikit/docking/CUIMeasurementView.h"

#include "platform/gfx/MemoryDC.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>
#include <string>

namespace {

// Spare length past the end of the scale: view pixels for the bitmap and the base line, page
// pixels for the last tick.
constexpr int kSlack = 30;
constexpr float kFontSize = 12.0f;
constexpr int kLabelLength = 100;
constexpr int kVerticalLabelWidth = 12;

}

CUIMeasurementView::CUIMeasurementView() = default;

CUIMeasurementView::~CUIMeasurementView() = default;

// The client size and the drawing objects are ready before CreateEx, because a window created with
// WS_VISIBLE can be painted without a further call here. The class name carries the kind, so each
// direction has its own window class.
bool CUIMeasurementView::Create(os::CWnd* parent, const os::RECT& rect, int kind)
{
    const std::wstring className = L"CMeasurementView" + std::to_wstring(kind);
    CUIBaseWnd::RegisterWndClass(className);
    kind_ = kind;
    clientWidth_ = rect.Width();
    clientHeight_ = rect.Height();
    font_ = std::make_unique<gfx::Font>(L"宋体", kFontSize, gfx::FontStyleRegular);
    brush_ = std::make_unique<gfx::SolidBrush>(gfx::Color::FromColorRef(kInk));
    pen_ = std::make_unique<gfx::Pen>(gfx::Color::FromColorRef(kInk), 1.0f);
    if (!IsHorizontal())
        format_.SetFormatFlags(gfx::StringFormatFlagsDirectionVertical);
    return CreateEx(0, className, className, os::WS_CHILD | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect,
                    parent ? parent->GetSafeHwnd() : nullptr, kControlId);
}

void CUIMeasurementView::SetScale(float zoom, int scrollOffset)
{
    zoom_ = zoom;
    scrollOffset_ = scrollOffset;
    DropCacheIfStale();
    Invalidate(false);
}

void CUIMeasurementView::SetHorizontalRange(int origin, int length)
{
    horizontalOrigin_ = origin;
    horizontalLength_ = length;
}

void CUIMeasurementView::SetVerticalRange(int origin, int length)
{
    verticalOrigin_ = origin;
    verticalLength_ = length;
}

void CUIMeasurementView::Resize(const os::RECT& rect)
{
    // Only width and height are compared, and an equal size skips MoveWindow. A range stored just
    // before the call still takes effect, since the stale check runs here instead of relying on
    // OnSize.
    const os::RECT client = GetClientRect();
    if (client.Width() == rect.Width() && client.Height() == rect.Height()) {
        DropCacheIfStale();
        Invalidate(false);
        return;
    }
    MoveWindow(rect, true);
}

// Coarser steps keep the ticks apart when zoomed out: at zoom 0.2 a step of 40 is 8 view pixels,
// at 0.4 a step of 20 is also 8, and at 0.5 a step of 10 is 5.
int CUIMeasurementView::TickStep(float zoom)
{
    if (zoom >= 1.0f)
        return 10;
    if (zoom <= 0.21f)
        return 40;
    if (zoom <= 0.41f)
        return 20;
    return 10;
}

void CUIMeasurementView::DropCache()
{
    cache_.reset();
}

// Leaves out the values across the ruler, so a new vertical range keeps a horizontal ruler's
// bitmap valid.
CUIMeasurementView::Scale CUIMeasurementView::CurrentScale() const
{
    return IsHorizontal() ? Scale{zoom_, horizontalOrigin_, horizontalLength_, clientWidth_}
                          : Scale{zoom_, verticalOrigin_, verticalLength_, clientHeight_};
}

// The scroll offset only moves the rendered bitmap: a scroll, or the same
// scale set again while a page opens, copies what is there.
void CUIMeasurementView::DropCacheIfStale()
{
    if (cache_ && renderedScale_ != CurrentScale())
        DropCache();
}

void CUIMeasurementView::OnPaint()
{
    os::PAINTSTRUCT ps;
    cairo_t* hdc = os::BeginPaint(m_hWnd, &ps);
    if (hdc) {
        // The bitmap covers the longer of window and range plus the slack: a client width of 800
        // and a range of 1200 give 1230 by 20 on a horizontal ruler.
        int width = std::max(clientWidth_, horizontalLength_) + kSlack;
        int height = std::max(clientHeight_, verticalLength_) + kSlack;
        int dx = 0;
        int dy = 0;
        if (IsHorizontal()) {
            height = kThickness;
            dx = -scrollOffset_;
        } else {
            width = kThickness;
            dy = -scrollOffset_;
        }
        gfx::MemoryDC memory;
        if (!cache_) {
            cache_ = std::make_unique<gfx::Bitmap>(width, height);
            memory.SelectBitmap(cache_.get());
            memory.FillSolidRect(0, 0, width, height, os::RGB(255, 255, 255));
            gfx::Graphics graphics(memory);
            Render(graphics);
            renderedScale_ = CurrentScale();
        } else {
            memory.SelectBitmap(cache_.get());
        }
        gfx::DC dc(hdc);
        dc.BitBlt(dx, dy, cache_->Width(), cache_->Height(), memory, 0, 0);
        // The bitmap outlives this memory DC, so it is deselected before the DC goes out of scope.
        memory.SelectBitmap(nullptr);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIMeasurementView::Render(gfx::Graphics& g)
{
    ++renderCount_;
    if (IsHorizontal())
        DrawScale(g, horizontalOrigin_, horizontalLength_, clientWidth_);
    else
        DrawScale(g, verticalOrigin_, verticalLength_, clientHeight_);
}

void CUIMeasurementView::DrawScale(gfx::Graphics& g, int origin, int length, int clientLength)
{
    // The origin comes in view pixels and o is its page coordinate, so the zoom must be above
    // zero. With origin 100 and zoom 0.5, o is 200; its tick lands back at 100 and is labelled 0.
    const int o = int(float(origin) / zoom_);
    const float spanLength = float(std::max(clientLength, length));
    const int lineLength = int(spanLength * std::max(zoom_, 1.0f) + kSlack);
    const int end = int(spanLength / zoom_ + kSlack);
    const int start = o % 10;
    const int step = TickStep(zoom_);
    const float edge = float(kThickness - 1);
    if (IsHorizontal())
        g.DrawLine(*pen_, 0, edge, float(lineLength), edge);
    else
        g.DrawLine(*pen_, edge, 0, edge, float(lineLength));
    // Ticks before the origin count from 1, because the origin's own tick is count 0 of the second
    // loop. Labels so fall ten ticks away on both sides: with o at 200 and a step of 10, u = 100
    // is labelled -100.
    int counter = 1;
    for (int u = o - step; u >= start; u -= step)
        DrawTick(g, u, o, &counter);
    counter = 0;
    for (int u = o; u < end; u += step)
        DrawTick(g, u, o, &counter);
}

void CUIMeasurementView::DrawTick(gfx::Graphics& g, int u, int o, int* counter)
{
    const float at = zoom_ * float(u);
    const int length = *counter % 10 == 0 ? 20 : *counter % 5 == 0 ? 10 : 6;
    const float from = float(kThickness - length);
    const float to = float(kThickness);
    if (IsHorizontal())
        g.DrawLine(*pen_, at, from, at, to);
    else
        g.DrawLine(*pen_, from, at, to, at);
    if (*counter % 10 == 0) {
        const std::wstring label = std::to_wstring(u - o);
        const gfx::RectF box = IsHorizontal() ? gfx::RectF{at, 0, float(kLabelLength), float(kThickness)}
                                              : gfx::RectF{0, at, float(kVerticalLabelWidth), float(kLabelLength)};
        g.DrawString(label, *font_, box, format_, *brush_);
    }
    ++*counter;
}

void CUIMeasurementView::OnSize(int width, int height)
{
    DefaultHandling();
    // Dropped without comparing, so a change of size across the ruler renders again too.
    DropCache();
    clientWidth_ = width;
    clientHeight_ = height;
    Invalidate(false);
}

void CUIMeasurementView::OnLButtonDown(os::MouseFlags, os::POINT)
{
    UIToolkit().PullGuide(kind_);
    DefaultHandling();
}

bool CUIMeasurementView::PreTranslateMessage(os::MSG* msg)
{
    switch (msg->message) {
    case os::WM_KEYDOWN:
    case os::WM_KEYUP:
    case os::WM_MOUSEWHEEL:
        os::SendMessage(os::GetParent(m_hWnd), msg->message, msg->wParam, msg->lParam);
        // Reporting the message as handled keeps the ruler's own window from processing it as
        // well.
        return true;
    default:
        return TypedWnd::PreTranslateMessage(msg);
    }
}
