#pragma once
// The list of installed faces, each name shown in its own face from the
// catalogue's pre-rendered strips. A press on a name reports it to the owner
// with ToolkitMsg::PopupDone (wParam 1); losing the focus, or the pointer
// leaving while close-on-leave is on, reports wParam 0.
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIWndShadow.h"
#include "uikit/base/ToolkitMessages.h"

#include <vector>

class CUIFontTextDrop : public CUIWndShadow {
public:
    using Entry = CUIResourceManager::FontEntry;
    static constexpr int kStripLeft = 10;
    static constexpr int kExtraWidth = 31;
    static constexpr int kHotBarWidth = 15;

    CUIFontTextDrop();
    ~CUIFontTextDrop() override;

    void SetFontList(const std::vector<Entry>* entries) { entries_ = entries; }
    void SetCloseOnLeave(bool on) { closeOnLeave_ = on; }
    void Show(os::CWnd* owner, int stripWidth, int stripHeight, int x, int y);
    const Entry* GetChosenFont() const { return chosen_; }
    int HotEntry() const { return hot_; }

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;

protected:
    bool WheelScrolls() override { return clientHeight_ < contentHeight_; }
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnKillFocus(os::HWND gaining) override;

private:
    void NotifyOwner(os::WPARAM chosen);

    os::RECT padding_{5, 5, 5, 5};
    const std::vector<Entry>* entries_ = nullptr;
    const gfx::Bitmap* normalStrip_ = nullptr;
    const gfx::Bitmap* selectedStrip_ = nullptr;
    os::SIZE stripSize_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int hot_ = -1;
    const Entry* chosen_ = nullptr;
    std::unique_ptr<gfx::SolidBrush> highlight_;
    bool closeOnFocusLoss_ = true;
    bool closeOnLeave_ = true;
    os::CWnd* owner_ = nullptr;
};
