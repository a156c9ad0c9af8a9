#pragma once
// The overlay scroll bars of a view that draws its own content: a bar over
// the right and one over the bottom edge while the content is larger than
// the view. The view owns it, sets the view size on every resize and calls
// Update whenever view or content size changes.
#include "platform/os/WinTypes.h"
#include "uikit/base/CUIScrollDialog.h"

#include <memory>

class CUIScrollBars {
public:
    CUIScrollBars() = default;
    ~CUIScrollBars();
    CUIScrollBars(const CUIScrollBars&) = delete;
    CUIScrollBars& operator=(const CUIScrollBars&) = delete;

    // Mode 1 moves the view's pixels when scrolling; 0 repaints the view.
    void Attach(os::CWnd* content, int scrollWindowMode);
    void SetViewSize(os::SIZE view);
    void Update(int contentWidth, int contentHeight);
    void Wheel(int delta);
    void GetPositions(int* vertical, int* horizontal) const;
    void SetPositions(int horizontal, int vertical);
    void Show(bool show);
    void DestroyBars();
    // Bars follow the main window (default) or the view itself.
    void SetMainWindowBase(bool mainWindow) { mainWindowBase_ = mainWindow; }

    CUIScrollDialog* VerticalBar() const { return vShown_ ? vertical_.get() : nullptr; }
    CUIScrollDialog* HorizontalBar() const { return hShown_ ? horizontal_.get() : nullptr; }

private:
    // Creates the bar or its window when missing, then ranges, attaches and places it.
    void PlaceBar(std::unique_ptr<CUIScrollDialog>& bar, bool vertical, os::RECT client, int range,
                  os::POINT base);
    void DestroyBar(std::unique_ptr<CUIScrollDialog>& bar, int& shown);

    os::CWnd* content_ = nullptr;
    std::unique_ptr<CUIScrollDialog> vertical_;
    std::unique_ptr<CUIScrollDialog> horizontal_;
    int vShown_ = 0;
    int hShown_ = 0;
    os::SIZE view_;
    int scrollWindowMode_ = 1;
    int visible_ = 1;
    int mainWindowBase_ = 1;
};
