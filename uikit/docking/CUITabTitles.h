#pragma once
// The document tabs above the canvas: one tab per open page, newest first,
// the active one filled, a close box on the active or hovered tab, and an
// overflow button when the tabs do not fit (those after the active one
// are hidden first). The owner learns of closing and activation through
// ToolkitMsg::TabTitleNotice and may keep a tab its close box would close.
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"

#include <memory>
#include <vector>

class CUITabTitles : public CUControls {
public:
    struct Tab {
        std::wstring title;
        int key = 0;
        std::wstring tip;
        int textWidth = 0;
        os::RECT rect;
        int active = 0;
        int hidden = 0;
        os::RECT closeRect;
        int tabWidth = 0;
        // A receiver of the closing notice clears it to keep the tab.
        int closePermitted = 1;
    };

    static constexpr os::COLORREF kBack = os::RGB(239, 239, 239);
    static constexpr os::COLORREF kActiveFill = os::RGB(57, 57, 57);
    static constexpr os::COLORREF kAccent = os::RGB(238, 83, 21);
    static constexpr int kTextPadding = 8;
    static constexpr int kTabExtra = 26;
    static constexpr int kOverflowWidth = 16;

    CUITabTitles();
    ~CUITabTitles() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // The new tab goes in front and becomes active; the owner is not told.
    void AddTab(const std::wstring& title, const std::wstring& tip, int key, bool ensureVisible);
    void SelectTab(int index);
    // Closes a tab on the owner's behalf: the closing notice cannot keep it.
    void CloseTab(int index);
    Tab* FindTab(int key) const;
    // A new title for the tab, measured again; the owner is not told.
    void SetTabTitle(Tab& tab, const std::wstring& title);
    void RemoveAllTabs();
    void Redraw() { Invalidate(false); }
    // A tab chosen in the overflow list (by its key) becomes active and is
    // fitted back into view when it was hidden.
    void ChooseFromOverflowList(int key);

    int Count() const { return int(tabs_.size()); }
    Tab* GetTab(int index) const { return index >= 0 && index < Count() ? tabs_[index].get() : nullptr; }
    Tab* ActiveTab() const { return active_; }
    int Anchor() const { return anchor_; }
    bool IsOverflowing() const { return overflow_ != 0; }
    os::RECT OverflowRect() const { return overflowRect_; }
    // The list of tabs while the overflow button has it open, else null.
    CUIDrop* GetOverflowList() const { return overflowList_.get(); }

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    // The list of every tab under the overflow button.
    void ShowOverflowList();
    void OnOverflowListDone(os::WPARAM chosen);
    void ComputeMetrics();
    void Activate(int index);
    // Takes the tab out and picks the next active tab and anchor.
    void RemoveTab(int index);
    void FinishClose();
    void RecomputeWidths();
    void FitTabs();
    void DrawTab(gfx::Graphics* g, Tab& tab, int index, int x, const gfx::Font& font);
    void DrawOverflowButton(gfx::Graphics* g);
    int VisibleTabAt(os::POINT point) const;

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::vector<std::unique_ptr<Tab>> tabs_;
    int anchor_ = -1;
    Tab* active_ = nullptr;
    std::unique_ptr<gfx::SolidBrush> activeFill_;
    std::unique_ptr<gfx::SolidBrush> hoverFill_;
    std::unique_ptr<gfx::SolidBrush> whiteBrush_;
    std::unique_ptr<gfx::SolidBrush> accentBrush_;
    std::unique_ptr<gfx::Pen> whitePen_;
    os::RECT stripPadding_{8, 0, 8, 0};
    int textTop_ = 0;
    int closeTop_ = 0;
    int hovered_ = -1;
    int closeHovered_ = 0;
    int layoutNeeded_ = 1;
    int sized_ = 0;
    int available_ = 0;
    int overflow_ = 0;
    int widest_ = 0;
    int total_ = 0;
    os::RECT overflowRect_;
    int dotsTop_ = 0;
    std::vector<CUIDropOption> overflowOptions_;
    std::unique_ptr<CUIDrop> overflowList_;
    int overflowHovered_ = 0;
};
