#pragma once
// A row of text tabs over a framed page area. Each tab may carry a page
// window (not owned): the active tab's page shows, the others are hidden.
// A click on another tab tells the parent with ToolkitMsg::TabActivated.
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"

#include <memory>
#include <vector>

class CUITabs : public CUControls {
public:
    struct Tab {
        std::wstring title;
        os::CWnd* page = nullptr;
        os::RECT rect;
        os::SIZE textSize;
        int active = 0;
    };

    static constexpr int kTabHeight = 30;
    static constexpr int kSpacing = 10;
    static constexpr os::COLORREF kFrame = 0x393939;
    static constexpr os::COLORREF kHover = 0x1553EE;
    static constexpr os::COLORREF kActive = 0xFF4921;

    CUITabs();
    ~CUITabs() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void AddTab(const std::wstring& title, os::CWnd* page);
    Tab* GetTab(int index) const { return index >= 0 && index < int(tabs_.size()) ? tabs_[index].get() : nullptr; }
    Tab* ActiveTab() const { return active_; }

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }

private:
    int TabAt(os::POINT point) const;
    void RepaintStrip() { InvalidateRect(&stripRect_, false); }

    std::vector<std::unique_ptr<Tab>> tabs_;
    Tab* active_ = nullptr;
    std::unique_ptr<gfx::Font> font_;
    std::unique_ptr<gfx::Pen> framePen_;
    std::unique_ptr<gfx::SolidBrush> hoverBrush_;
    std::unique_ptr<gfx::SolidBrush> activeBrush_;
    int hovered_ = -1;
    os::RECT stripRect_;
};
