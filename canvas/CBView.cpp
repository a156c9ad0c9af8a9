/*
 * Stores the canvas and title of a view and passes title and focus changes to the host, if one is
 * set.
 */
#include "canvas/CBView.h"

#include "platform/os/CWnd.h"
#include "platform/os/WindowApi.h"

void CBView::SetOwnerWindow(os::CWnd* canvas)
{
    canvas_ = canvas;
    canvasHandle_ = canvas ? canvas->GetSafeHwnd() : nullptr;
}

void CBView::SetTitle(const std::wstring& title)
{
    title_ = title;
    // The host receives the address of title_, so the new text is stored first.
    if (host_)
        os::SendMessage(host_, kTitleChangedMessage, reinterpret_cast<os::WPARAM>(canvas_),
                        reinterpret_cast<os::LPARAM>(&title_));
    modified = title.find(L'*') != std::wstring::npos ? 1 : 0;
    SendSetFocus();
}

void CBView::SendSetFocus()
{
    if (host_)
        os::SendMessage(host_, os::WM_SETFOCUS, 0, 0);
}
