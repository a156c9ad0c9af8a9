#pragma once
// The standard button: a push button (the dialog font centred on a plain
// face, a stronger frame for the default button) or, with BS_AUTOCHECKBOX,
// a check box that ticks and unticks itself. BN_CLICKED goes to the parent
// (in WM_COMMAND) on a click, on Space, or on BM_CLICK.
#include "platform/os/CWnd.h"
#include "platform/os/controls/ButtonBehavior.h"

namespace os {

class CButton : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"Button";

    bool Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check) const;

    // Through WM_SETTEXT, so the control redraws its new text.
    void SetWindowText(const std::wstring& text) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void PaintPushButton(cairo_t* cr, const RECT& rc, bool enabled);
    void PaintCheckBox(cairo_t* cr, const RECT& rc, bool enabled);
    bool IsCheckBox() const;
    LRESULT OnSetCheck(WPARAM check);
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
    WPARAM check_ = 0;
};

}
