#pragma once
// The standard tree view: items with children, a plus or minus box to
// expand and collapse, one selected item. Clicks, double clicks and the
// arrow keys select, expand and collapse; every change of the selection,
// by the user or by SelectItem, goes to the parent as WM_NOTIFY with
// TVN_SELCHANGED (an NMTREEVIEW naming the old and new item).
#include "platform/os/CWnd.h"
#include "platform/os/controls/ControlMessages.h"

#include <memory>
#include <string>
#include <vector>

namespace os {

class CTreeCtrl : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"SysTreeView32";
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 19;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Appends the item as the last child of parent (TVI_ROOT: top level).
    HTREEITEM InsertItem(const std::wstring& text, HTREEITEM parent = TVI_ROOT);
    bool Expand(HTREEITEM item, UINT action);
    bool SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const { return selected_; }
    std::wstring GetItemText(HTREEITEM item) const;
    // The item shown in that row from the top, or null.
    HTREEITEM ItemAtRow(int row) const;
    RECT GetItemRect(HTREEITEM item) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    struct Item {
        std::wstring text;
        Item* parent = nullptr;
        std::vector<Item*> children;
        bool expanded = false;
        int depth = 0;
    };

    void OnPaint();
    void OnLButtonDown(POINT client);
    void OnLButtonDblClk(POINT client);
    void OnKeyDown(int vk);

    std::vector<Item*> VisibleItems() const;
    void AddVisible(const std::vector<Item*>& items, std::vector<Item*>& out) const;
    int RowOf(const Item* item) const;
    RECT ToggleBox(const Item* item, int row) const;
    void Select(Item* item);
    static Item* ItemFrom(HTREEITEM handle) { return reinterpret_cast<Item*>(handle); }
    static HTREEITEM HandleOf(Item* item) { return reinterpret_cast<HTREEITEM>(item); }

    std::vector<std::unique_ptr<Item>> items_;
    std::vector<Item*> roots_;
    HTREEITEM selected_ = nullptr;
};

}
