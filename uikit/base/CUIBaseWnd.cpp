/*
 * Holds the state and helpers that owner-drawn windows share. The derived window sets baseHwnd_
 * once its window exists; Enable, TrackMouse and SetCursorKind act through that handle. A mouse
 * move goes to TrackMouse, which arms the leave message and, when a refresh is pending, calls the
 * virtual UpdateCursor, whose base version ends in SetCursorKind. The static factories turn a
 * colour into a brush or pen, or into null when there is no colour.
 */
#include "uikit/base/CUIBaseWnd.h"

#include "model/CColorRGBA.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"

namespace {

constexpr os::DWORD kHoverTimeMs = 1;

// The cursor of a kind, or null for a kind outside the table.
os::HCURSOR CursorForKind(int kind)
{
    switch (kind) {
    case kCursorArrow: return os::LoadSystemCursor(os::IDC_ARROW);
    case kCursorCross: return os::LoadSystemCursor(os::IDC_CROSS);
    case kCursorGrab: return os::LoadProgramCursor(159);
    case kCursorSplitHorizontal: return os::LoadProgramCursor(157);
    case kCursorSplitVertical: return os::LoadProgramCursor(158);
    case kCursorSizeNWSE: return os::LoadSystemCursor(os::IDC_SIZENWSE);
    case kCursorSizeWE: return os::LoadSystemCursor(os::IDC_SIZEWE);
    case kCursorSizeNESW: return os::LoadSystemCursor(os::IDC_SIZENESW);
    case kCursorSizeNS: return os::LoadSystemCursor(os::IDC_SIZENS);
    case kCursorSizeAll: return os::LoadSystemCursor(os::IDC_SIZEALL);
    case kCursorNo:
    case kCursorNoEntry: return os::LoadSystemCursor(os::IDC_NO);
    case kCursorCrossHair: return os::LoadProgramCursor(137);
    case kCursorHand: return os::LoadSystemCursor(os::IDC_HAND);
    // Also reached by kCursorNotApplied, the initial kind, and by 10, which the enumeration leaves
    // out.
    default: return nullptr;
    }
}

}

CUIBaseWnd::~CUIBaseWnd() = default;

void CUIBaseWnd::UpdateCursor(int, int)
{
    SetCursorKind(kCursorArrow, false);
}

void CUIBaseWnd::Enable(bool enable, bool redraw)
{
    if (int(enable) == enabled_)
        return;
    // Stored even without a window, so IsEnabled already answers correctly before creation.
    enabled_ = enable;
    if (!os::IsWindow(baseHwnd_))
        return;
    if (redraw)
        os::InvalidateRect(baseHwnd_, nullptr, false);
    os::EnableWindow(baseHwnd_, enable);
}

void CUIBaseWnd::CreateGdiObjects()
{
    disabledTextBrush_ = CreateSolidBrush(kDisabledText);
    disabledLinePen_ = CreatePen(kDisabledText, 1);
    disabledBackBrush_ = CreateSolidBrush(kDisabledBack);
}

void CUIBaseWnd::TrackMouse(int x, int y)
{
    // Windows drops a tracking request once it has sent the leave message, so the flag stays set
    // until a leave handler clears it. A failed call leaves it at 0, and the next move tries
    // again.
    if (!trackingArmed_) {
        os::TRACKMOUSEEVENT track{os::TME_HOVER | os::TME_LEAVE, baseHwnd_, kHoverTimeMs};
        trackingArmed_ = os::TrackMouseEvent(&track);
    }
    if (cursorRefreshPending_) {
        UpdateCursor(x, y);
        cursorRefreshPending_ = 0;
    }
}

void CUIBaseWnd::SetCursorKind(int kind, bool force)
{
    // cursorKind_ starts as kCursorNotApplied, so the first request for a kind of the table passes
    // this test without force.
    if (kind == cursorKind_ && !force)
        return;
    cursorKind_ = kind;
    os::HCURSOR cursor = CursorForKind(kind);
    if (!cursor)
        return;
    os::SetCursor(cursor);
    // Windows restores the class cursor on the next mouse move, so without this the cursor set
    // above would not last.
    if (baseHwnd_)
        os::SetClassLongPtr(baseHwnd_, os::GCL_HCURSOR, reinterpret_cast<os::LONG_PTR>(cursor));
}

bool CUIBaseWnd::RegisterWndClass(const std::wstring& className)
{
    if (os::IsClassRegistered(className))
        return true;
    os::WNDCLASS cls;
    // Without this style the second press of a double click arrives as another plain button-down
    // message.
    cls.style = os::CS_DBLCLKS;
    cls.lpfnWndProc = os::DefWindowProc;
    cls.background = os::RGB(255, 255, 255);
    cls.lpszClassName = className;
    return os::RegisterClass(cls);
}

bool CUIBaseWnd::IsKeyDown(int virtualKey)
{
    // As of the message being handled, not as the keyboard is now: a quick
    // Ctrl+A may be released before the program reads the A.
    return os::GetKeyState(virtualKey) < 0;
}

int CUIBaseWnd::ParseInt(const std::wstring& text, bool* ok)
{
    // A text of "0" is valid and also yields 0, so success is reported apart from the value.
    int matched = 0;
    int value = ParseIntChecked(text, &matched);
    *ok = matched != 0;
    return value;
}

void CUIBaseWnd::SetIcon(const gfx::Bitmap* sheet, int width, int height, int row)
{
    // The sheet is borrowed and must live as long as the window draws from it.
    iconSheet_ = sheet;
    iconSize_ = {width, height};
    iconRow_ = row;
}

void CUIBaseWnd::SetSheetIcon(int width, int height, int row)
{
    SetIcon(UIToolkit().GetTheme().GetIconSheet(), width, height, row);
}

std::unique_ptr<gfx::SolidBrush> CUIBaseWnd::CreateSolidBrush(os::COLORREF colour)
{
    // White is 0x00FFFFFF and so stays distinct from kNoColor, whose top byte is set as well.
    if (colour == kNoColor)
        return nullptr;
    return std::make_unique<gfx::SolidBrush>(gfx::Color::FromColorRef(colour));
}

std::unique_ptr<gfx::Pen> CUIBaseWnd::CreatePen(os::COLORREF colour, float width)
{
    if (colour == kNoColor)
        return nullptr;
    return std::make_unique<gfx::Pen>(gfx::Color::FromColorRef(colour), width);
}

std::unique_ptr<gfx::Pen> CUIBaseWnd::CreatePenRGBA(const CColorRGBA& colour, float width)
{
    if (!colour.IsSet())
        return nullptr;
    // Unlike a COLORREF, this colour brings its own alpha, which gfx::Color takes first.
    return std::make_unique<gfx::Pen>(gfx::Color(colour.alpha, colour.red, colour.green, colour.blue), width);
}

void CUIBaseWnd::SetCaptionWidth(int width, int alignLeft)
{
    captionWidth_ = width;
    captionAlignLeft_ = alignLeft;
}
