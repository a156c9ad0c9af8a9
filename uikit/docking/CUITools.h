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
    // Where the palette goes once it is first needed: its owner, its top
    // left in the owner's client area and its size. Until then nothing is
    // made, so a start without the tools shows sooner.
    void PlaceWhenNeeded(os::CWnd* owner, os::POINT offset, int cx, int cy);
    // Makes the placed palette, hidden, following the main window, unless
    // it is made already; false when there is none.
    bool MakeIfPlaced();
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
    os::CWnd* owner_ = nullptr;
    os::POINT offset_{};
    os::SIZE size_{};
};
