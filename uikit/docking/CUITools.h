#pragma once
// The small floating palette next to the canvas that holds the tool box
// unless it is pinned to the main window. A floating palette is dragged
// by its background.
#include "uikit/base/CUIWndShadow.h"

class CUIToolChild;

class CUITools : public CUIWndShadow {
public:
    static constexpr os::COLORREF kBack = os::RGB(244, 244, 244);

    CUITools();
    ~CUITools() override;

    void ShowAt(os::CWnd* owner, int x, int y, int cx, int cy);
    void Restore();
    void GetSavedOffset(os::POINT* out);
    void FollowOwner(os::POINT oldPoint, os::POINT newPoint);

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    CUIToolChild* ToolBox();
    void PlaceToolBox();

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    CUIToolChild* toolBox_ = nullptr;
};
