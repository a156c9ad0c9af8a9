#pragma once
// The framework's button-like controls (the standard button, the colour
// button): one button behaviour turns the mouse, Space and Enter into hover,
// push and click; the control paints and says what a click does.
#include "platform/os/CButtonBehavior.h"
#include "platform/os/CWnd.h"
#include "platform/os/TypedWnd.h"

namespace os {

class CButtonControl : public TypedWnd<CWnd> {
protected:
    // A click of the mouse or of Space.
    virtual void OnClicked() = 0;

    LRESULT OnEraseBkgnd() override { return 1; }
    void OnMouseMove(MouseFlags flags, POINT point) override;
    void OnMouseLeaveMessage() override;
    void OnLButtonDown(MouseFlags flags, POINT point) override;
    void OnLButtonDblClk(MouseFlags flags, POINT point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(MouseFlags flags, POINT point) override;
    void OnCaptureChanged(HWND gaining) override;
    void OnKeyDown(int vk, KeyFlags flags) override;
    void OnKeyUp(int vk, KeyFlags flags) override;
    void OnSetFocus(HWND losing) override { Invalidate(); }
    void OnKillFocus(HWND gaining) override;
    void OnEnable(bool enabled) override { Invalidate(); }
    // A Tab stop; Enter goes to the focused button, as Space does.
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CButtonBehavior behavior_;

private:
    // Repaints a changed look; a click goes to OnClicked.
    void Apply(CButtonBehavior::Outcome outcome);
};

}
