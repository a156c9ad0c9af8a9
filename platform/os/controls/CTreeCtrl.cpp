/*
 * Keeps a tree of items but draws and hit-tests it as a flat list of rows. items_ owns the nodes,
 * while roots_ and the children lists hold plain pointers in insertion order. VisibleItems
 * rebuilds the row list from the expanded flags on each call, so a row number holds only until the
 * next insert or expand. Painting, mouse and keys work from that same list and therefore agree on
 * rows. Selection changes go through Select, which tells the parent.
 */
#include "platform/os/controls/CTreeCtrl.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kToggleSize = 9;
constexpr int kLeftMargin = 2;
constexpr COLORREF kTreeBorder = RGB(130, 135, 144);
constexpr COLORREF kToggleColor = RGB(100, 100, 100);
constexpr COLORREF kInactiveSelection = RGB(217, 217, 217);

}

bool CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

HTREEITEM CTreeCtrl::InsertItem(const std::wstring& text, HTREEITEM parent)
{
    auto item = std::make_unique<Item>();
    item->text = text;
    // A handle that resolves to no item makes the new one a root at depth 0.
    item->parent = ItemFrom(parent);
    item->depth = item->parent ? item->parent->depth + 1 : 0;
    // Taken before the move below empties item. The pointer stays good as items_ grows, because
    // the node itself is allocated separately.
    Item* raw = item.get();
    (item->parent ? item->parent->children : roots_).push_back(raw);
    items_.push_back(std::move(item));
    Invalidate();
    return HandleOf(raw);
}

bool CTreeCtrl::Expand(HTREEITEM handle, UINT action)
{
    Item* item = ItemFrom(handle);
    // An item without children is refused and its flag left alone.
    if (!item || item->children.empty())
        return false;
    // Any action other than TVE_EXPAND collapses, so the mouse handlers work out which of the two
    // to ask for.
    item->expanded = action == TVE_EXPAND;
    Invalidate();
    return true;
}

bool CTreeCtrl::SelectItem(HTREEITEM handle)
{
    Select(ItemFrom(handle));
    return true;
}

std::wstring CTreeCtrl::GetItemText(HTREEITEM handle) const
{
    Item* item = ItemFrom(handle);
    return item ? item->text : std::wstring();
}

// Depth first, each parent ahead of its children. A collapsed item hides its whole subtree, but
// the flags deeper down are kept, so expanding it again brings back the earlier shape.
void CTreeCtrl::AddVisible(const std::vector<Item*>& items, std::vector<Item*>& out) const
{
    for (Item* item : items) {
        out.push_back(item);
        if (item->expanded)
            AddVisible(item->children, out);
    }
}

std::vector<CTreeCtrl::Item*> CTreeCtrl::VisibleItems() const
{
    std::vector<Item*> out;
    AddVisible(roots_, out);
    return out;
}

// Gives -1 for an item under a collapsed parent as well as for none, so a selected item can have
// no row.
int CTreeCtrl::RowOf(const Item* item) const
{
    std::vector<Item*> visible = VisibleItems();
    auto it = std::find(visible.begin(), visible.end(), item);
    return it == visible.end() ? -1 : int(it - visible.begin());
}

HTREEITEM CTreeCtrl::ItemAtRow(int row) const
{
    std::vector<Item*> visible = VisibleItems();
    return row >= 0 && row < int(visible.size()) ? HandleOf(visible[size_t(row)]) : nullptr;
}

// An item with no row gets an empty rectangle. Rows start at y 1 to clear the border, and the
// result is not cut to the client height.
RECT CTreeCtrl::GetItemRect(HTREEITEM handle) const
{
    int row = RowOf(ItemFrom(handle));
    if (row < 0)
        return {};
    RECT rc = GetClientRect();
    return {rc.left + 1, 1 + row * kRowHeight, rc.right - 1, 1 + (row + 1) * kRowHeight};
}

// Centres the box in the indent column of the item's own depth; the text starts one column further
// right.
RECT CTreeCtrl::ToggleBox(const Item* item, int row) const
{
    int x = kLeftMargin + item->depth * kIndent + (kIndent - kToggleSize) / 2;
    int y = 1 + row * kRowHeight + (kRowHeight - kToggleSize) / 2;
    return {x, y, x + kToggleSize, y + kToggleSize};
}

void CTreeCtrl::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kWindow);
    ControlLook::Frame(cr, rc, kTreeBorder);
    bool focused = GetFocus() == m_hWnd;
    std::vector<Item*> visible = VisibleItems();
    for (int row = 0; row < int(visible.size()); ++row) {
        Item* item = visible[size_t(row)];
        int textLeft = kLeftMargin + (item->depth + 1) * kIndent;
        // The 6 extra pixels leave 3 on either side of the text, which is drawn 3 in from the
        // left.
        RECT text{textLeft, 1 + row * kRowHeight, textLeft + ControlLook::TextWidth(item->text) + 6,
                  1 + (row + 1) * kRowHeight};
        bool selected = HandleOf(item) == selected_;
        if (selected)
            ControlLook::Fill(cr, text, focused ? ControlLook::kHighlight : kInactiveSelection);
        // With nothing selected yet, the first row shows where the keys act.
        if (focused && !selected_ && row == 0)
            ControlLook::FocusFrame(cr, text);
        ControlLook::Text(cr, item->text, {text.left + 3, text.top, text.right, text.bottom},
                          selected && focused ? ControlLook::kHighlightText : ControlLook::kText, ControlLook::kVCenter);
        if (!item->children.empty()) {
            RECT box = ToggleBox(item, row);
            ControlLook::Fill(cr, box, ControlLook::kWindow);
            ControlLook::Frame(cr, box, kToggleColor);
            int mid = (box.top + box.bottom) / 2;
            ControlLook::HorizontalLine(cr, box.left + 2, box.right - 2, mid, kToggleColor);
            // The horizontal bar alone reads as a minus; a collapsed item gets this vertical bar
            // too, making a plus.
            if (!item->expanded)
                ControlLook::Fill(cr, {(box.left + box.right) / 2, box.top + 2, (box.left + box.right) / 2 + 1, box.bottom - 2},
                                  kToggleColor);
        }
    }
}

// Selecting the current item again sends nothing. The old handle is saved in the notice before
// selected_ changes, and selected_ changes before the parent hears of it, so its handler already
// sees the new selection. SendMessage returns only after the parent has handled the notice, so the
// notice can live on the stack.
void CTreeCtrl::Select(Item* item)
{
    HTREEITEM handle = HandleOf(item);
    if (handle == selected_)
        return;
    NMTREEVIEW notice;
    notice.hdr = {m_hWnd, UINT_PTR(GetDlgCtrlID()), TVN_SELCHANGED};
    notice.itemOld = selected_;
    notice.itemNew = handle;
    selected_ = handle;
    Invalidate();
    HWND parent = os::GetParent(m_hWnd);
    if (parent)
        os::SendMessage(parent, WM_NOTIFY, WPARAM(GetDlgCtrlID()), LPARAM(&notice));
}

void CTreeCtrl::OnLButtonDown(POINT client)
{
    SetFocus();
    int row = (client.y - 1) / kRowHeight;
    // Division rounds towards zero, so without the test a click on the border at y 0 would count
    // as row 0.
    HTREEITEM handle = client.y >= 1 ? ItemAtRow(row) : nullptr;
    Item* item = ItemFrom(handle);
    if (!item)
        return;
    RECT box = ToggleBox(item, row);
    // The box takes clicks 2 pixels beyond either side and over the full row height. A click
    // elsewhere in the row selects the item, even past the end of its text.
    if (!item->children.empty() && client.x >= box.left - 2 && client.x < box.right + 2) {
        Expand(handle, item->expanded ? TVE_COLLAPSE : TVE_EXPAND);
        return;
    }
    Select(item);
}

// Toggles from anywhere in the row. On the box the first press has already toggled the item, so a
// double click there leaves it as it was.
void CTreeCtrl::OnLButtonDblClk(POINT client)
{
    HTREEITEM handle = client.y >= 1 ? ItemAtRow((client.y - 1) / kRowHeight) : nullptr;
    Item* item = ItemFrom(handle);
    if (item && !item->children.empty())
        Expand(handle, item->expanded ? TVE_COLLAPSE : TVE_EXPAND);
}

void CTreeCtrl::OnKeyDown(int vk)
{
    std::vector<Item*> visible = VisibleItems();
    if (visible.empty())
        return;
    Item* current = ItemFrom(selected_);
    // With no selection, or one hidden by a collapse, row is -1 and both Up and Down lead to row
    // 0. At the last row Down picks the same item again, which Select ignores.
    int row = RowOf(current);
    switch (vk) {
    case VK_UP:
        Select(visible[size_t(std::max(0, row - 1))]);
        break;
    case VK_DOWN:
        Select(visible[size_t(std::min(int(visible.size()) - 1, row + 1))]);
        break;
    case VK_HOME:
        Select(visible.front());
        break;
    case VK_END:
        Select(visible.back());
        break;
    // The first press opens a collapsed item, the next one steps to its first child.
    case VK_RIGHT:
        if (current && !current->children.empty()) {
            if (!current->expanded)
                Expand(HandleOf(current), TVE_EXPAND);
            else
                Select(current->children.front());
        }
        break;
    // An expanded item is collapsed first; otherwise the selection climbs to the parent, and a
    // collapsed root stays put.
    case VK_LEFT:
        if (current && current->expanded)
            Expand(HandleOf(current), TVE_COLLAPSE);
        else if (current && current->parent)
            Select(current->parent);
        break;
    default:
        break;
    }
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(PointFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    // Asks the dialog to leave the arrow keys to the tree instead of moving the focus with them.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    // The selection colour and the first row's focus frame depend on the focus, so both changes
    // need a repaint.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

}
