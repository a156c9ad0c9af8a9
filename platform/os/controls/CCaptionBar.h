#pragma once
// The caption of a framework dialog, drawn across its top as the designer's
// own dialogs draw theirs: the dialog's title, a help box "?" for a dialog
// that has a help page, and the close box. A press elsewhere on the bar
// drags the dialog. The close box ends the dialog as its Cancel does
// (IDCANCEL in WM_COMMAND); the help box tells the dialog the way a system
// caption does, WM_NCLBUTTONDOWN with HTHELP, so the dialog opens its page.
#include "platform/os/CButtonBehavior.h"
#include "platform/os/CWnd.h"
#include "platform/os/TypedWnd.h"

namespace os {

class CCaptionBar : public TypedWnd<CWnd> {
public:
    static constexpr const wchar_t* kClassName = L"TavroCaptionBar";
    static constexpr int kHeight = 30;

    // Across the top of the dialog's client area, as wide as it is.
    bool Create(CWnd& dialog, bool withHelp);
    bool HasHelp() const { return withHelp_; }
    // Empty without a help box.
    RECT HelpRect() const;
    RECT CloseRect() const;

protected:
    void OnPaint() override;
    LRESULT OnEraseBkgnd() override { return 1; }
    void OnMouseMove(MouseFlags flags, POINT point) override;
    void OnMouseLeaveMessage() override;
    void OnLButtonDown(MouseFlags flags, POINT point) override;
    void OnLButtonUp(MouseFlags flags, POINT point) override;
    void OnCaptureChanged(HWND gaining) override;

private:
    void Repaint(CButtonBehavior::Outcome help, CButtonBehavior::Outcome close);

    bool withHelp_ = false;
    CButtonBehavior help_;
    CButtonBehavior close_;
};

}
