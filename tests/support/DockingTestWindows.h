#pragma once
// A main window with the three berths as the designer's main window places
// them, and a dock pane whose preferred size and content tests choose.
#include <functional>

#include "support/ToolkitTestWindows.h"

#include "uikit/docking/CUIBerth.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIMainHost.h"
#include "uikit/docking/CUIMoveSplit.h"

#include <memory>

namespace tavrotest {

class TestPane : public CUIDockPane {
public:
    TestPane(const std::wstring& name, int preferredWidth = 230, int defaultHeight = 300);

    int GetWidth() override { return preferredWidth_; }
    int GetDefaultHeight() override { return defaultHeight_; }
    void ResizeWidth(int cx) override { resizedWidths.push_back(cx); }

    std::vector<int> resizedWidths;

private:
    int preferredWidth_;
    int defaultHeight_;
};

class TestMainWindow : public NoticeParent, public CUIMainHost {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 800;
    static constexpr int kLeftId = 168721;
    static constexpr int kRightId = 168722;
    static constexpr int kBottomId = 168723;

    TestMainWindow();
    ~TestMainWindow() override;

    // Places the berths with their asked sizes.
    void Layout();

    void SetLeftMargin(int margin) override { leftMargin = margin; }
    void RelayoutMain() override;
    os::POINT CanvasOrigin() const override { return {250, 85}; }
    void HandToolChoice(int tool, os::HWND sender) override;
    CUIToolChild* GetToolBox() override { return toolBox; }

    // What the main window does with a chosen tool; nothing unless set.
    std::function<void(int tool, os::HWND sender)> toolChoice;
    CUIToolChild* toolBox = nullptr;
    CUIBerth left;
    CUIBerth right;
    CUIBerth bottom;
    int layoutCalls = 0;
    int expandCalls = 0;
    int leftMargin = 0;

private:
    void SetUp(CUIBerth& berth, int type, int id);
    void OnDrag(int begin, int type, CUIBerthDragBar* record);
    void LimitSize(int type, os::SIZE* limit) const;
    int BerthExtent(const CUIBerth& berth, bool height) const;

    std::unique_ptr<CUIMoveSplit> feedback_;
    bool placed_ = false;
};

}
