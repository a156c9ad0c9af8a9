#pragma once
// The standard push button: the dialog font centred on a plain face, a
// stronger frame for the default button, and BN_CLICKED to the parent (in
// WM_COMMAND) on a click, on Space, or on BM_CLICK.
#include "platform/os/CWnd.h"
#include "platform/os/controls/ButtonBehavior.h"

namespace os {

class CButton : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"Button";

    bool Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnMouseMove(POINT client);
    void OnMouseLeave();
    void OnLButtonDown(POINT client);
    void OnLButtonUp(POINT client);
    void OnCaptureChanged(HWND newCapture);
    void OnKeyDown(int vk);
    void OnKeyUp(int vk);
    void OnFocusChange(bool gained);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void Apply(ButtonBehavior::Outcome outcome);
    void NotifyClicked();

    ButtonBehavior behavior_;
};

}
