#pragma once
// One of the main window's three docking areas (left, bottom, right): it
// stacks its docked panes and carries a 5-pixel splitter bar along its inner
// edge with a grip that collapses and expands it. The main window places the
// berth; the berth reaches it only through the four callbacks.
#include "uikit/base/CUControls.h"
#include "uikit/docking/CUIBerthDragBar.h"

#include <functional>
#include <vector>

class CUIBerth : public CUControls {
public:
    enum Type : int { kLeft = 0, kBottom = 1, kRight = 2 };
    static constexpr int kBarSize = 5;
    static constexpr int kGripLength = 100;

    using LayoutCallback = std::function<void(int)>;
    using DragCallback = std::function<void(int begin, int type, CUIBerthDragBar* bar)>;
    using ExpandCallback = std::function<void(CUIBerth*)>;
    using SizeLimitCallback = std::function<void(int type, os::SIZE* limit)>;

    CUIBerth();
    ~CUIBerth() override;

    void SetType(int type);
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    int GetType() const { return type_; }

    void SetLayoutCallback(LayoutCallback callback) { layout_ = std::move(callback); }
    void SetDragCallback(DragCallback callback) { drag_ = std::move(callback); }
    void SetExpandCallback(ExpandCallback callback) { expand_ = std::move(callback); }
    void SetSizeLimitCallback(SizeLimitCallback callback) { sizeLimit_ = std::move(callback); }

    // The size asked for by the last drag or collapse while it is being
    // applied, else the window's size.
    void GetBerthSize(os::SIZE* out) const;
    void GetCurrentSize(os::SIZE* out) const { *out = currentSize_; }
    int GetDefaultSize() const { return defaultSize_; }
    int GetContentWidth() const;
    bool IsCollapsed() const { return collapsed_ != 0; }

    void AddPane(os::CWnd* pane) { panes_.push_back(pane); }
    const std::vector<os::CWnd*>& GetPanes() const { return panes_; }
    void Relayout();
    void NotifyPanes();
    void SaveLayout() override;
    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void UpdateCursor(int x, int y) override;

    const os::RECT& GripRect() const { return gripRect_; }
    const os::RECT& BarRect() const { return barRect_; }

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void LayOutBars();
    void RelayoutLeft(int width, int height);
    void RelayoutBottom(int width, int height);
    void Expand();
    void Collapse();
    void DragTo(os::POINT point);
    void EndDrag();
    void ReadCurrentSize();
    bool ShowsSizeCursor() const { return cursorKind_ == kCursorSizeWE || cursorKind_ == kCursorSizeNS; }

    int type_ = kLeft;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    os::RECT gripRect_;
    os::RECT barRect_;
    std::unique_ptr<gfx::SolidBrush> gripBrush_;
    std::unique_ptr<gfx::SolidBrush> gripHoverBrush_;
    int gripHovered_ = 0;
    int dragging_ = 0;
    os::POINT startWindowPos_;
    os::POINT startMouse_;
    os::SIZE startSize_;
    int moved_ = 0;
    os::SIZE newSize_;
    LayoutCallback layout_;
    DragCallback drag_;
    ExpandCallback expand_;
    SizeLimitCallback sizeLimit_;
    CUIBerthDragBar dragBar_;
    os::SIZE currentSize_;
    int collapsed_ = 0;
    std::vector<os::CWnd*> panes_;
    std::unique_ptr<gfx::SolidBrush> bandBrush_;
    int defaultSize_ = 200;
};
