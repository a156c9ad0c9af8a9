#pragma once
// The popup window that holds one floating dock pane. It owns the popups
// attached to it (they follow its caption drags) and is listed in the
// application's floating-pane set while shown.
#include "uikit/base/CUIWndShadow.h"

class CUIDockPane;

class CUIFloating : public CUIWndShadow {
public:
    static constexpr int kMinPaneSize = 20;

    CUIFloating();
    ~CUIFloating() override;

    // Null rect: the pane's floating size, centred in the work area.
    bool Create(CUIDockPane* pane, os::UINT id, bool show, const os::RECT* rect);
    CUIDockPane* GetPane() const { return pane_; }
    void OnMouseLeave() override;

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnDestroy() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void AttachPopup(os::HWND popup);
    void TellAttachedOfMove();

    CUIDockPane* pane_ = nullptr;
    int hasAttached_ = 0;
};
