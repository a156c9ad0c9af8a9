#pragma once
// The toolkit's owner-drawn tree: items with a text, optional icons from one
// strip and nested children behind an expander; single selection by click,
// multiple with Shift; sorting by key and text; overlay scroll bars. It tells
// its parent about clicks, expansion, double and right clicks and never
// changes what the items mean.
#include "uikit/base/CUControls.h"
#include "uikit/base/CUIScrollBars.h"
#include "uikit/controls/TreeItem.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/StringFormat.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace TreeMsg {
// After every left press, once handled (wParam 0, lParam the tree).
constexpr os::UINT Clicked = 0x1427;
// An expander was clicked and its item toggled (wParam the item, lParam the tree).
constexpr os::UINT Toggled = 0x1430;
// Left double click, or Enter on the selected row (wParam 0, lParam the tree).
constexpr os::UINT DoubleClicked = 0x1422;
// After a right press (wParam points at the content point, lParam the tree).
constexpr os::UINT RightClicked = 0x142F;
// A key the scroll bars passed on (wParam the key, lParam the key message).
constexpr os::UINT Key = 0x8E9;
}

class CUITreeCtrl : public CUControls {
public:
    CUITreeCtrl();
    ~CUITreeCtrl() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetIconStrip(const gfx::Bitmap* strip, int iconWidth, int iconHeight, int sourceY);

    void AddItem(TreeItem* item, bool redraw);
    void AddChildItem(TreeItem* parent, TreeItem* child, bool redraw);
    void InsertItemNear(TreeItem* item, TreeItem* sibling, bool after, bool redraw);
    void InsertItemAt(int index, TreeItem* item, TreeItem* parent);
    void SetItemText(TreeItem* item, const std::wstring& text);
    void RemeasureItem(TreeItem* item, bool redraw);
    void LayoutItem(TreeItem* item, bool redraw);
    void SelectItem(TreeItem* item, bool redraw);
    void ClearSelection();
    const std::vector<TreeItem*>& GetSelectedItems() const { return selection_; }
    TreeItem* GetFirstSelectedItem() const { return selection_.empty() ? nullptr : selection_.front(); }
    int GetSelectedCount() const { return int(selection_.size()); }
    void DeleteItem(TreeItem* item, bool redraw);
    void DeleteChildItems(TreeItem* item, bool redraw);
    void DeleteAllItems();
    void SortItems(TreeItem* parent);
    void RefreshLayout(bool recompute);
    void Redraw();
    int GetRowHeight() const { return rowHeight_; }
    void GetContentSize(os::SIZE* out) const { *out = {contentWidth_, contentHeight_}; }
    const std::vector<TreeItem*>& GetRoots() const { return roots_; }
    // The content offsets of the scroll bars (0 while a bar is hidden).
    os::POINT GetScrollPosition() const;
    void SetScrollPosition(int horizontal, int vertical);
    void ShowScrollBars(bool show) { scrollBars_.Show(show); }

    void CreateResources() override;
    void Draw(gfx::Graphics* g) override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override;
    void OnRButtonDown(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    void OnDestroy() override;
    os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    struct PendingToggle {
        std::uint64_t serial;
        TreeItem* item;
    };

    // Gives the item the line height; its width waits until it is shown.
    void Measure(TreeItem* item);
    // Measures a shown item's text once; the content may grow wider.
    void MeasureShown(TreeItem* item);
    int LineHeight();
    std::wstring MeasureFace() const;
    void ComputeIndent(TreeItem* item);
    void Lay(TreeItem* item);
    void UpdateScrollBars(bool recompute);
    void AddVisible(const std::vector<TreeItem*>& items, int* width, int* height) const;
    int IconSpace(const TreeItem& item) const;
    void DrawList(gfx::Graphics* g, const std::vector<TreeItem*>& items, int x, int* y, const TreeItem* parent);
    void DescribeList(os::ItemSink& sink, const std::vector<TreeItem*>& items, int level) const;
    void DrawExpander(gfx::Graphics* g, TreeItem& item, int x, int y);
    int DrawIcons(gfx::Graphics* g, const TreeItem& item, int x, int y);
    TreeItem* HitTest(const std::vector<TreeItem*>& items, os::POINT point) const;
    void Press(os::POINT point);
    void Toggle(TreeItem* item);
    void Deselect(TreeItem* item);
    void DeselectSubtree(const TreeItem* item);
    void Forget(const TreeItem* item);
    // The rows shown, top to bottom: roots and the children of open rows.
    void CollectShown(const std::vector<TreeItem*>& items, std::vector<TreeItem*>* out) const;
    // Moves the selection by a key; false for keys that do not move it.
    bool MoveSelection(int vk);
    void SelectOnly(TreeItem* item);
    void ScrollIntoView(const TreeItem& item);
    void OpenOrClose(bool open);
    std::vector<TreeItem*>& SiblingsOf(TreeItem* parent) { return parent ? parent->children : roots_; }
    void Invalidate() { CWnd::Invalidate(false); }

    std::vector<TreeItem*> roots_;
    std::vector<TreeItem*> selection_;
    int contentHeight_ = 0;
    os::RECT treePadding_{0, 5, 0, 5};
    int firstTextHeight_ = 0;
    // The line height of the face it was measured in.
    int lineHeight_ = 0;
    std::wstring lineHeightFace_;
    bool contentWidened_ = false;
    int rowHeight_ = 0;
    std::unique_ptr<gfx::Pen> darkPen_;
    std::unique_ptr<gfx::Pen> whitePen_;
    std::unique_ptr<gfx::Pen> guidePen_;
    std::unique_ptr<gfx::SolidBrush> darkBrush_;
    std::unique_ptr<gfx::SolidBrush> whiteBrush_;
    std::unique_ptr<gfx::SolidBrush> selectedTextBrush_;
    std::unique_ptr<gfx::SolidBrush> selectedRowBrush_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    const gfx::Bitmap* strip_ = nullptr;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    int iconY_ = 0;
    const TreeItem* widest_ = nullptr;
    int contentWidth_ = 0;
    CUIScrollBars scrollBars_;
    std::vector<PendingToggle> pendingToggles_;
    // The text font and format of the paint under way.
    const gfx::Font* font_ = nullptr;
    const gfx::StringFormat* format_ = nullptr;
    std::uint64_t nextSerial_ = 1;
};
