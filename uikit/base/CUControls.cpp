/*
 * Gives a custom-drawn child control its window, text metrics, paint cycle and mouse tracking.
 * Create makes the window first and then the brushes and measurements, because measuring needs a
 * window handle; SetText and SetValueFont just store their values while there is none. Painting
 * runs from OnPaint through PaintBuffered into the DrawGDI and Draw hooks of the derived control.
 * The mouse handlers keep the tracking flags of CUIBaseWnd current, and NotifyParent reports to
 * the parent handle stored at creation.
 */
#include "uikit/base/CUControls.h"

#include "model/helpers/IdHelpers.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/CodePage.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/BufferedPaint.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <stdexcept>

CUControls::CUControls()
{
    textFont_.colour = kTextColour;
}

CUControls::~CUControls() = default;

bool CUControls::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, const std::wstring& className)
{
    // The GUID gives each instance a window class of its own, so the class cursor that
    // SetCursorKind writes cannot show up on another control.
    const std::wstring name = className + NewGuidId();
    // A failed registration shows as a failed creation below.
    RegisterWndClass(name);
    id_ = id;
    const os::HWND parentHwnd = parent ? parent->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, name, name, os::WS_CHILD | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect, parentHwnd, id))
        throw std::runtime_error(os::ToUtf8(L"无法创建窗口：" + name));
    parentHwnd_ = parentHwnd;
    // CUIBaseWnd knows the window by this handle alone; Enable, TrackMouse and SetCursorKind act
    // on it.
    baseHwnd_ = m_hWnd;
    CreateGdiObjects();
    UpdateTextMetrics();
    UpdateValueFont(false);
    return true;
}

void CUControls::SetText(const std::wstring& text, int gap, const std::wstring& face, os::COLORREF colour, int size)
{
    text_ = text;
    gap_ = gap;
    textFont_.face = face;
    textFont_.size = float(size);
    // kNoColor keeps the colour set before, at first the kTextColour of the constructor.
    if (colour != kNoColor)
        textFont_.colour = colour;
    if (m_hWnd)
        UpdateTextMetrics();
}

std::wstring CUControls::DefaultFace() const
{
    return UIToolkit().GetResourceManager().DefaultFace();
}

void CUControls::UpdateTextMetrics()
{
    if (textFont_.face.empty())
        textFont_.face = DefaultFace();
    if (!textBrush_)
        textBrush_ = CreateSolidBrush(textFont_.colour);
    // The first measured size stays; a control whose brush was set before
    // it had a window (a font field's own colour) is still measured once.
    if (!m_hWnd || textSize_.cx != 0 || textSize_.cy != 0)
        return;
    if (!UIToolkit().MeasureText(m_hWnd, text_, textFont_.face, int(textFont_.size), &textSize_, true, textFont_.style == 1))
        throw std::runtime_error(os::ToUtf8(L"CUControls 无法初始化文本大小"));
}

void CUControls::SetValueFont(os::COLORREF colour, const std::wstring& face, int style, int size)
{
    if (!valueFont_)
        valueFont_.emplace();
    valueFont_->colour = colour;
    valueFont_->face = face.empty() ? DefaultFace() : face;
    valueFont_->style = style;
    valueFont_->size = float(size);
    if (m_hWnd)
        UpdateValueFont(false);
}

void CUControls::UpdateValueFont(bool measure)
{
    // Dropped before the check, so a control without a value font is left without a value brush
    // too.
    valueTextBrush_.reset();
    if (!valueFont_)
        return;
    if (valueFont_->face.empty())
        valueFont_->face = DefaultFace();
    // CreateSolidBrush returns null for kNoColor, so the standard text colour is filled in to be
    // sure of a brush.
    if (valueFont_->colour == kNoColor)
        valueFont_->colour = kTextColour;
    valueTextBrush_ = CreateSolidBrush(valueFont_->colour);
    if (measure)
        MeasureValueLine();
}

void CUControls::MeasureValueLine()
{
    if (!valueFont_ || !m_hWnd)
        return;
    // One sample character gives the line height, whatever the value's text is; a failed
    // measurement keeps the previous height.
    os::SIZE measured;
    if (UIToolkit().MeasureText(m_hWnd, L"我", valueFont_->face, int(valueFont_->size), &measured, true, false))
        valueLineHeight_ = measured.cy;
}

void CUControls::PaintBuffered(gfx::DC& dc, int cx, int cy, os::COLORREF back)
{
    ::PaintBuffered(dc, cx, cy, back, [this](gfx::Graphics* g) { Draw(g); }, [this](gfx::DC& memory) { DrawGDI(memory); });
    // Cleared only after both drawing hooks have run, so that they can still see that the layout
    // is out of date.
    layoutDirty_ = 0;
}

bool CUControls::PreTranslateMessage(os::MSG* msg)
{
    // True consumes Escape and false lets it travel on; either way the base class is not asked
    // about this key.
    if (msg->message == os::WM_KEYDOWN && msg->wParam == os::WPARAM(os::VK_ESCAPE))
        return !InModalDialog(m_hWnd);
    return TypedWnd::PreTranslateMessage(msg);
}

bool CUControls::InModalDialog(os::HWND hwnd)
{
    const os::HWND root = os::GetAncestor(hwnd, os::GA_ROOT);
    // A root window without a program object, or with one of another type, casts to null and gives
    // false.
    const auto* dialog = dynamic_cast<os::CDialogEx*>(os::CWnd::FromHandlePermanent(root));
    // The main window keeps its own key handling.
    return dialog && dialog->IsModalRunning() && root != UIToolkit().GetMainHwnd();
}

void CUControls::DescribeItems(os::ItemSink& sink) const
{
    sink.Text(text_);
}

void CUControls::OnPaint()
{
    os::PAINTSTRUCT ps;
    cairo_t* hdc = os::BeginPaint(m_hWnd, &ps);
    if (hdc) {
        gfx::DC dc(hdc);
        os::RECT client = GetClientRect();
        PaintBuffered(dc, client.Width(), client.Height(), backColour_);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUControls::OnSize(int width, int height)
{
    DefaultHandling();
    clientSize_ = {width, height};
}

void CUControls::OnMouseMove(os::MouseFlags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    DefaultHandling();
}

void CUControls::OnMouseHover(os::MouseFlags flags, os::POINT point)
{
    OnHover(flags, point);
    DefaultHandling();
}

void CUControls::OnMouseLeaveMessage()
{
    // The next move counts as a new entry: it arms tracking again and has UpdateCursor choose the
    // cursor. The flags are reset before OnMouseLeave, so the hook already finds the control not
    // hovered.
    cursorRefreshPending_ = 1;
    trackingArmed_ = 0;
    hovered_ = 0;
    OnMouseLeave();
    DefaultHandling();
}

os::LRESULT CUControls::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The sender gets 1 even when the control's OnUIMessage does nothing with the key.
    if (message == ToolkitMsg::KeyRouted) {
        OnUIMessage(wParam);
        return 1;
    }
    return DefaultHandling();
}

os::LRESULT CUControls::NotifyParent(os::UINT message, os::WPARAM value) const
{
    // Returns only after the parent has handled the notice, so the control's state may have
    // changed by then. The receiver must cast lParam back to CUControls and not to CUIBaseWnd,
    // since that second base lies at another address within the object.
    return os::SendMessage(parentHwnd_, message, value, reinterpret_cast<os::LPARAM>(this));
}
