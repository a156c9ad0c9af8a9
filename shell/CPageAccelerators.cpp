#include "shell/CPageAccelerators.h"

#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "uikit/base/CommandMessages.h"

#include <cwchar>

namespace {

// The canvas's Ctrl keys that concern the page or the window, not the
// selection: the clipboard keys stay with whatever has the focus.
constexpr wchar_t kPageKeys[] = L"EFLOQRSTWYZ";
// What a text field does with Ctrl itself.
constexpr wchar_t kTextFieldKeys[] = L"ACVXZ";

bool IsListed(const wchar_t* keys, os::WPARAM key)
{
    return key > 0 && key < 0x80 && std::wcschr(keys, wchar_t(key)) != nullptr;
}

}

bool CPageAccelerators::Route(const os::MSG& msg, const CMainView& documents)
{
    if (msg.message != os::WM_KEYDOWN || os::GetKeyState(os::VK_CONTROL) >= 0 || !IsPageKey(msg.wParam))
        return false;
    // The document area forwards every key to its canvas already.
    if (IsInside(msg.hwnd, documents.m_hWnd) || FieldUsesKey(msg.hwnd, msg.wParam))
        return false;
    CWorkView* canvas = documents.GetActiveCanvas();
    if (!canvas || !canvas->m_hWnd)
        return false;
    os::SendMessage(canvas->m_hWnd, CommandMsg::CanvasKeyDown, msg.wParam, msg.lParam);
    return true;
}

bool CPageAccelerators::IsPageKey(os::WPARAM key)
{
    return IsListed(kPageKeys, key);
}

bool CPageAccelerators::FieldUsesKey(os::HWND focus, os::WPARAM key)
{
    const bool textField = (os::SendMessage(focus, os::WM_GETDLGCODE, key, 0) & os::DLGC_HASSETSEL) != 0;
    return textField && IsListed(kTextFieldKeys, key);
}

bool CPageAccelerators::IsInside(os::HWND window, os::HWND ancestor)
{
    for (os::HWND at = window; at; at = os::GetParent(at))
        if (at == ancestor)
            return true;
    return false;
}
