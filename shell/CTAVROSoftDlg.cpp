#include "shell/CTAVROSoftDlg.h"

#include "model/helpers/NumberHelpers.h"
#include "shell/CDialogLogin.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// The product title (string 166).
constexpr const wchar_t* kProductTitle = L"TAVROSoft";
// Posted to the focused control for the keys the main window routes.
constexpr os::UINT kRoutedKeyMessage = 0x140A;

bool IsRoutedKey(os::WPARAM key)
{
    return key == os::VK_RETURN || key == os::VK_LEFT || key == os::VK_RIGHT || key == os::VK_DELETE;
}

}

CTAVROSoftDlg::CTAVROSoftDlg()
    : CDialogEx(kTemplateId)
{
}

bool CTAVROSoftDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(kProductTitle);
    ShowWindow(os::SW_MAXIMIZE);
    UpdateCaption();
    CDialogLogin login;
    if (login.DoModal() == os::IDCANCEL) {
        // Closing the start page ends the program without panels.
        SendMessage(os::WM_CLOSE);
        return false;
    }
    return true;
}

os::LRESULT CTAVROSoftDlg::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_SIZE:
        OnSize(os::LOWORD(lParam), os::HIWORD(lParam));
        return Default(message, wParam, lParam);
    case os::WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam);
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

bool CTAVROSoftDlg::PreTranslateMessage(os::MSG* msg)
{
    if (msg->message != os::WM_KEYDOWN)
        return CDialogEx::PreTranslateMessage(msg);
    if (IsRoutedKey(msg->wParam)) {
        os::HWND focus = os::GetFocus();
        if (focus && focus != m_hWnd)
            os::PostMessage(focus, kRoutedKeyMessage, msg->wParam, msg->lParam);
        return true;
    }
    if (msg->wParam == os::WPARAM(os::VK_ESCAPE))
        return true;
    return CDialogEx::PreTranslateMessage(msg);
}

void CTAVROSoftDlg::UpdateCaption()
{
    std::wstring title = std::wstring(kProductTitle) + L" " + FormatFloatKeepDecimal(TheApp().GetVersion());
    if (const CProjectModel* project = TheApp().GetCurrentProject())
        title = fmt::format(L"{}[{}] - ", project->name, project->folder) + title;
    SetWindowText(title);
}

bool CTAVROSoftDlg::CanClose()
{
    TheApp().SaveWindowLayout();
    return true;
}

void CTAVROSoftDlg::ConfirmExit()
{
    if (TheApp().ShowAlert(L"确定要退出系统！", 1) != 2 && CanClose())
        SendMessage(os::WM_CLOSE);
}

void CTAVROSoftDlg::OnSize(int cx, int cy)
{
    clientWidth_ = cx;
    clientHeight_ = cy;
}

os::LRESULT CTAVROSoftDlg::OnSysCommand(os::WPARAM command, os::LPARAM lParam)
{
    if ((command & 0xFFF0) == os::SC_CLOSE && !CanClose())
        return 0;
    return Default(os::WM_SYSCOMMAND, command, lParam);
}
