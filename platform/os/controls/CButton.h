#pragma once
// The standard button: a push button (the dialog font centred on a plain
// face, a stronger frame for the default button) or, with BS_AUTOCHECKBOX,
// a check box that ticks and unticks itself. BN_CLICKED goes to the parent
// (in WM_COMMAND) on a click, on Space, or on BM_CLICK.
#include "platform/os/controls/CButtonControl.h"

namespace os {

class CButton : public CButtonControl {
public:
    static constexpr const wchar_t* kClassName = L"Button";

    bool Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check) const;

    // Through WM_SETTEXT, so the control redraws its new text.
    void SetWindowText(const std::wstring& text) const;
    void DescribeItems(ItemSink& sink) const override;

protected:
    void OnPaint() override;
    void OnClicked() override { NotifyClicked(); }
    LRESULT OnSetText(const wchar_t* text) override;
    // BM_CLICK, BM_GETCHECK and BM_SETCHECK.
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void PaintPushButton(cairo_t* cr, const RECT& rc, bool enabled);
    void PaintCheckBox(cairo_t* cr, const RECT& rc, bool enabled);
    bool IsCheckBox() const;
    LRESULT OnSetCheck(WPARAM check);
    void NotifyClicked();

    WPARAM check_ = 0;
};

}
