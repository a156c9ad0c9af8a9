/*
 * Runs a popup of colour cells with optional entries above and below, from opening to a single
 * reported outcome. Open stores the entries and the callback, creates the window and captures the
 * mouse, so presses outside the window arrive here too. A release on an entry, a press outside or
 * a lost capture all end in Close, which destroys the window and then calls the callback. Layout,
 * painting and hit testing share the same rectangle methods, which depend on entries_.
 */
#include "platform/os/controls/CColorPalette.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlPaint.h"

#include <array>

namespace os {
namespace {

constexpr COLORREF kPaletteBorder = RGB(100, 100, 100);
constexpr COLORREF kCellBorder = RGB(160, 160, 160);
constexpr int kSwatch = 14;

constexpr std::array<COLORREF, CColorPalette::kColumns * CColorPalette::kRows> kStandardColors = {
    RGB(0, 0, 0), RGB(153, 51, 0), RGB(51, 51, 0), RGB(0, 51, 0), RGB(0, 51, 102), RGB(0, 0, 128), RGB(51, 51, 153),
    RGB(51, 51, 51), RGB(128, 0, 0), RGB(255, 102, 0), RGB(128, 128, 0), RGB(0, 128, 0), RGB(0, 128, 128),
    RGB(0, 0, 255), RGB(102, 102, 153), RGB(128, 128, 128), RGB(255, 0, 0), RGB(255, 153, 0), RGB(153, 204, 0),
    RGB(51, 153, 102), RGB(51, 204, 204), RGB(51, 102, 255), RGB(128, 0, 128), RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255), RGB(0, 204, 255), RGB(153, 51, 102),
    RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153), RGB(204, 255, 204),
    RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255)};

// The right and bottom edges are excluded, so neighbouring cells never both match: the first cell
// covers x from 4 to 21 and the next begins at 22.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}

// The index must be from 0 to 39; it is not checked here.
COLORREF CColorPalette::StandardColor(int index)
{
    return kStandardColors[size_t(index)];
}

bool CColorPalette::Open(HWND owner, const RECT& buttonOnScreen, Entries entries, ChooseHandler onChoose)
{
    // A palette that is already open keeps its entries and callback; the new callback is dropped
    // without a call.
    if (m_hWnd)
        return false;
    entries_ = std::move(entries);
    onChoose_ = std::move(onChoose);
    hot_ = -1;
    closing_ = false;
    int width = 2 * kMargin + kColumns * kCell;
    // GridTop reads entries_, so they must be stored before this. With both entries the size is
    // 152 by 154: 32 above the grid, 90 for the grid, 4 for a margin and 28 for the lower entry.
    int height = GridTop() + kRows * kCell + kMargin + (entries_.otherText.empty() ? 0 : kEntryHeight + kMargin);
    RECT rect{buttonOnScreen.left, buttonOnScreen.bottom, buttonOnScreen.left + width, buttonOnScreen.bottom + height};
    ControlClass::Ensure(kClassName);
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, rect, GetAncestor(owner, GA_ROOT), 0))
        return false;
    // Shown without activation, so the owner's window stays active; the answer to WM_MOUSEACTIVATE
    // keeps it so on a click.
    ShowWindow(SW_SHOWNA);
    SetCapture();
    return true;
}

void CColorPalette::Close(Choice choice, COLORREF color)
{
    if (!m_hWnd || closing_)
        return;
    // Releasing the capture sends WM_CAPTURECHANGED at once, which leads back into Close. The flag
    // stops that inner call from destroying the window first.
    closing_ = true;
    // The callback is moved to a local and run last, when the window is gone. It may then set up
    // the palette again without this call clearing the new callback.
    ChooseHandler handler = std::move(onChoose_);
    onChoose_ = nullptr;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    DestroyWindow();
    if (handler)
        handler(choice, color);
}

// The grid starts at 4 without an automatic entry and at 32 with one.
int CColorPalette::GridTop() const
{
    return kMargin + (entries_.automaticText.empty() ? 0 : kEntryHeight + kMargin);
}

RECT CColorPalette::AutomaticRect() const
{
    return {kMargin, kMargin, kMargin + kColumns * kCell, kMargin + kEntryHeight};
}

// With an automatic entry, index 13 is column 5 of row 1, so the cell starts at (94, 50).
RECT CColorPalette::CellRect(int index) const
{
    int x = kMargin + (index % kColumns) * kCell;
    int y = GridTop() + (index / kColumns) * kCell;
    return {x, y, x + kCell, y + kCell};
}

RECT CColorPalette::OtherRect() const
{
    int top = GridTop() + kRows * kCell + kMargin;
    return {kMargin, top, kMargin + kColumns * kCell, top + kEntryHeight};
}

int CColorPalette::HitTest(POINT client) const
{
    // The text is tested first because the rectangle is computed regardless, and without the entry
    // it would lie over the top of the grid.
    if (!entries_.automaticText.empty() && Contains(AutomaticRect(), client))
        return kAutomaticHit;
    if (!entries_.otherText.empty() && Contains(OtherRect(), client))
        return kOtherHit;
    for (int i = 0; i < kColumns * kRows; ++i)
        if (Contains(CellRect(i), client))
            return i;
    return -1;
}

LRESULT CColorPalette::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(PointFromLParam(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void CColorPalette::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kFace);
    ControlLook::Frame(cr, rc, kPaletteBorder);
    // With a swatch the text is left-aligned after it, without one it is centred. In the automatic
    // entry the swatch spans (8, 9) to (22, 23) and the text starts at 26.
    auto entry = [&](const RECT& r, const std::wstring& text, bool hot, const COLORREF* swatch) {
        if (hot)
            ControlLook::Fill(cr, r, ControlLook::kHotFace);
        ControlLook::Frame(cr, r, hot ? ControlLook::kHotBorder : kCellBorder);
        int textLeft = r.left + 4;
        if (swatch) {
            RECT s{r.left + 4, r.top + (r.bottom - r.top - kSwatch) / 2, r.left + 4 + kSwatch, 0};
            s.bottom = s.top + kSwatch;
            ControlLook::Fill(cr, s, *swatch);
            ControlLook::Frame(cr, s, kCellBorder);
            textLeft = s.right + 4;
        }
        ControlLook::Text(cr, text, {textLeft, r.top, r.right, r.bottom}, ControlLook::kText,
                          ControlLook::kVCenter | (swatch ? ControlLook::kLeft : ControlLook::kCenter));
    };
    if (!entries_.automaticText.empty())
        entry(AutomaticRect(), entries_.automaticText, hot_ == kAutomaticHit, &entries_.automaticColor);
    for (int i = 0; i < kColumns * kRows; ++i) {
        RECT cell = CellRect(i);
        if (hot_ == i)
            ControlLook::Frame(cr, cell, ControlLook::kHotBorder);
        // The inset of 2 leaves the hot frame around the cell visible.
        RECT swatch{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
        ControlLook::Fill(cr, swatch, StandardColor(i));
        ControlLook::Frame(cr, swatch, kCellBorder);
    }
    if (!entries_.otherText.empty())
        entry(OtherRect(), entries_.otherText, hot_ == kOtherHit, nullptr);
}

void CColorPalette::OnMouseMove(POINT client)
{
    int hit = HitTest(client);
    // Repaints only when the pointer reaches another part. Outside the palette the hit is -1,
    // which clears the highlight.
    if (hit != hot_) {
        hot_ = hit;
        Invalidate();
    }
}

void CColorPalette::OnLButtonDown(POINT client)
{
    RECT rc = GetClientRect();
    if (!Contains(rc, client))
        Close();
}

void CColorPalette::OnLButtonUp(POINT client)
{
    int hit = HitTest(client);
    // The two entry codes, 100 and 101, must be ruled out before the test for a cell, as they
    // would index past the forty colours. A release on a margin or outside leaves the palette
    // open.
    if (hit == kAutomaticHit)
        Close(Choice::Automatic, entries_.automaticColor);
    else if (hit == kOtherHit)
        Close(Choice::Other);
    else if (hit >= 0)
        Close(Choice::Color, StandardColor(hit));
}

void CColorPalette::OnCaptureChanged(HWND newCapture)
{
    if (newCapture != m_hWnd)
        Close();
}

}
