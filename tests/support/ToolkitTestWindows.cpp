/*
 * A visible popup parent that logs the user messages reaching it, in arrival order, then lets
 * default handling continue.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/WindowApi.h"

#include <string>

namespace tavrotest {

NoticeParent::NoticeParent(const os::RECT& rect, os::COLORREF back)
{
    // The background belongs to the window class, so each colour gets its own class name; parents
    // of the same colour share one registration.
    const std::wstring name = L"NoticeParent" + std::to_wstring(back);
    if (!os::IsClassRegistered(name)) {
        os::WNDCLASS cls;
        cls.lpfnWndProc = os::DefWindowProc;
        cls.background = back;
        cls.lpszClassName = name;
        os::RegisterClass(cls);
    }
    CreateEx(0, name, L"parent", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect, nullptr, 0);
}

NoticeParent::~NoticeParent()
{
    if (m_hWnd)
        DestroyWindow();
}

os::LRESULT NoticeParent::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    notices.push_back({message, wParam, lParam});
    return DefaultHandling();
}

}
