#include "platform/os/CDialogEx.h"

#include "platform/os/WindowSystem.h"

namespace os {
namespace {

// Template 129: WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, 8 x 11
// dialog units of "MS Shell Dlg" 8.
constexpr DWORD kTemplateStyle = WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
constexpr int kTemplateWidth = 12;
constexpr int kTemplateHeight = 18;

}

CDialogEx::CDialogEx(UINT templateId, CWnd* parent)
    : templateId_(templateId)
    , parent_(parent)
{
}

bool CDialogEx::CreateDialogWindow(HWND owner)
{
    ended_ = false;
    result_ = -1;
    if (!CreateEx(0, L"#32770", L"", kTemplateStyle, {0, 0, kTemplateWidth, kTemplateHeight}, owner, 0))
        return false;
    SendMessage(WM_INITDIALOG, 0, 0);
    return m_hWnd != nullptr;
}

bool CDialogEx::Create(UINT templateId, CWnd* parent)
{
    templateId_ = templateId;
    parent_ = parent;
    return CreateDialogWindow(parent ? parent->m_hWnd : nullptr);
}

int CDialogEx::DoModal()
{
    HWND owner = parent_ && parent_->m_hWnd ? GetAncestor(parent_->m_hWnd, GA_ROOT) : GetActiveWindow();
    bool disabledOwner = owner && os::IsWindowEnabled(owner);
    if (disabledOwner)
        os::EnableWindow(owner, false);
    modalRunning_ = true;
    if (CreateDialogWindow(owner) && !ended_)
        ShowWindow(SW_SHOW);
    HWND self = m_hWnd;
    WindowSystem::Instance().RunLoopWhile([&] { return !ended_ && IsWindow(self); });
    modalRunning_ = false;
    if (disabledOwner && IsWindow(owner)) {
        os::EnableWindow(owner, true);
        SetActiveWindow(owner);
    }
    if (IsWindow(self))
        os::DestroyWindow(self);
    return result_;
}

// Wakes the loop that waits for the end, wherever EndDialog was called from.
void CDialogEx::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    if (!m_hWnd)
        return;
    if (modalRunning_)
        PostMessage(WM_NULL);
    else
        ShowWindow(SW_HIDE);
}

bool CDialogEx::OnInitDialog()
{
    return true;
}

void CDialogEx::OnOK()
{
    EndDialog(IDOK);
}

void CDialogEx::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == unsigned(IDOK)) {
            OnOK();
            return 0;
        }
        if (LOWORD(wParam) == unsigned(IDCANCEL)) {
            OnCancel();
            return 0;
        }
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

}
