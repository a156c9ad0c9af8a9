/*
 * Creates a small popup with a shadow and fits it to the content it is given. Create has to
 * succeed before ShowFor can show anything; ShowFor then asks the content for its size, moves the
 * popup and shows window and shadow.
 */
#include "uikit/base/CUIDialogRightButtomWnd.h"

#include "model/helpers/IdHelpers.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"

CUIDialogRightButtomWnd::CUIDialogRightButtomWnd(os::CWnd* owner) : owner_(owner) {}

CUIDialogRightButtomWnd::~CUIDialogRightButtomWnd() = default;

bool CUIDialogRightButtomWnd::Create()
{
    const std::wstring name = L"CUIDialogRightButtomWnd" + NewGuidId();
    os::WNDCLASS cls;
    cls.style = os::CS_HREDRAW | os::CS_VREDRAW;
    cls.lpfnWndProc = os::DefWindowProc;
    cls.hCursor = os::LoadCursor(os::IDC_ARROW);
    cls.background = os::RGB(240, 240, 240);
    cls.lpszClassName = name;
    if (!os::RegisterClass(cls))
        return false;
    if (!CreateEx(os::WS_EX_TOPMOST | os::WS_EX_TOOLWINDOW, name, name, os::WS_POPUP | os::WS_SYSMENU,
                  {0, 0, 100, 100}, nullptr, 0))
        return false;
    shadow_.Create(m_hWnd, false);
    return true;
}

bool CUIDialogRightButtomWnd::ShowFor(os::CWnd& content)
{
    if (!m_hWnd) {
        content.DestroyWindow();
        return false;
    }
    os::SIZE size;
    // The content writes its size through the pointer in lParam; SendMessage returns only after
    // that handler has run, so size is filled in below.
    content.SendMessage(ToolkitMsg::ContentSize, 0, reinterpret_cast<os::LPARAM>(&size));
    const os::RECT work = os::GetWorkArea();
    // With a work area ending at 1920 and content 300 wide, the left edge is 1920 - 300 - 10 =
    // 1610.
    SetWindowPos(nullptr, work.right - size.cx - kCornerGap, work.bottom - size.cy - kCornerGap, size.cx, size.cy,
                 os::SWP_NOZORDER | os::SWP_NOREDRAW);
    ShowWindow(os::SW_SHOW);
    UpdateWindow();
    shadow_.Show(true);
    return true;
}
