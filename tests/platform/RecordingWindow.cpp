/*
 * Implements a test window that logs the messages it receives and then lets a hook, the optional
 * fill colour and the default handling deal with them, in that order. Both create methods register
 * the window classes first, so a test can make a window without any set-up of its own.
 */
#include "RecordingWindow.h"

namespace tavrotest {

void RecordingWindow::RegisterClasses()
{
    os::WNDCLASS cls;
    cls.lpszClassName = L"Recording";
    cls.style = os::CS_DBLCLKS;
    cls.lpfnWndProc = &os::DefWindowProc;
    cls.background = os::RGB(255, 255, 255);
    os::RegisterClass(cls);
    // The same struct is used again, so the plain class differs only in its name and in lacking
    // CS_DBLCLKS.
    cls.lpszClassName = L"RecordingPlain";
    cls.style = 0;
    os::RegisterClass(cls);
}

bool RecordingWindow::CreateChild(os::HWND parent, const os::RECT& rect, int id, const std::wstring& text)
{
    RegisterClasses();
    return CreateEx(0, L"Recording", text, os::WS_CHILD | os::WS_VISIBLE, rect, parent, os::UINT(id));
}

bool RecordingWindow::CreatePopup(const os::RECT& rect, os::DWORD exStyle, os::HWND owner,
                                  const std::wstring& className)
{
    RegisterClasses();
    return CreateEx(exStyle, className, L"", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect, owner, 0);
}

os::LRESULT RecordingWindow::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Logged before the hook runs, so messages the hook answers are counted too.
    received.push_back({message, wParam, lParam});
    if (hook) {
        // An empty optional lets the message go on; a held value, even 0, ends it here and also
        // skips the fill below.
        if (auto result = hook(message, wParam, lParam))
            return *result;
    }
    if (message == os::WM_PAINT && fill) {
        os::PAINTSTRUCT ps;
        cairo_t* cr = os::BeginPaint(m_hWnd, &ps);
        // Cairo takes channels from 0 to 1, so 255 becomes 1.0.
        cairo_set_source_rgb(cr, os::GetRValue(*fill) / 255.0, os::GetGValue(*fill) / 255.0,
                             os::GetBValue(*fill) / 255.0);
        cairo_paint(cr);
        os::EndPaint(m_hWnd, &ps);
        return 0;
    }
    return Default(message, wParam, lParam);
}

int RecordingWindow::Count(os::UINT message) const
{
    int count = 0;
    for (const Received& r : received)
        count += r.message == message ? 1 : 0;
    return count;
}

std::vector<Received> RecordingWindow::Only(os::UINT message) const
{
    std::vector<Received> matching;
    for (const Received& r : received)
        if (r.message == message)
            matching.push_back(r);
    return matching;
}

}
