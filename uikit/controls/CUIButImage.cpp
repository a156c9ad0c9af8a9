/*
 * Lays out, paints and hit-tests a strip of icon buttons. When the layout is dirty, Draw computes
 * each item's rectangle and tooltip region before painting; ItemAt searches those stored
 * rectangles, so mouse handling works from the last layout drawn. hovered_ and selected_ are
 * indices into items_, with -1 for none, while each item also carries its own selected flag, which
 * decides how it is lit. A press and its release go through press_, and a completed click updates
 * the selection before the parent is told.
 */
#include "uikit/controls/CUIButImage.h"

#include "platform/os/ItemSink.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

CUIButImage::CUIButImage()
{
    backColour_ = 0xF4F4F4;
}

CUIButImage::~CUIButImage() = default;

// Call this before Create: the brushes are built there from these colours, so a later change does
// not reach them.
void CUIButImage::SetBackColors(os::COLORREF hover, os::COLORREF selected)
{
    hoverBack_ = hover;
    selectedBack_ = selected;
}

bool CUIButImage::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUIButImage");
    tip_.Create(this);
    hoverBrush_ = CreateSolidBrush(hoverBack_);
    selectedBrush_ = CreateSolidBrush(selectedBack_);
    return created;
}

void CUIButImage::SetImage(int pngId, int cellWidth, int cellHeight)
{
    SetIcon(UIToolkit().GetResourceManager().GetPng(os::UINT(pngId)), cellWidth, cellHeight, 0);
}

void CUIButImage::AddItem(int normalIcon, const std::wstring& text, int hoverIcon, int selectedIcon,
                          int disabledIcon)
{
    ButtonItem item;
    item.text = text;
    item.normalIcon = normalIcon;
    item.hoverIcon = hoverIcon;
    item.selectedIcon = selectedIcon;
    item.disabledIcon = disabledIcon;
    // DescribeItems reports this value as the item's id; a caller that needs a different one
    // passes a whole record to AddItemRecord.
    item.value = normalIcon;
    items_.push_back(item);
    SetLayoutDirty();
}

void CUIButImage::AddItemRecord(const ButtonItem& item)
{
    items_.push_back(item);
    SetLayoutDirty();
}

void CUIButImage::RemoveAllItems()
{
    items_.clear();
    // Kept indices would point past the empty list, or at unrelated items added later.
    selected_ = -1;
    hovered_ = -1;
    SetLayoutDirty();
}

void CUIButImage::SetItemEnabled(int index, bool enabled)
{
    if (ButtonItem* item = GetItem(index))
        item->enabled = enabled;
}

// Gives null for an index out of range, including the -1 that means none. The pointer goes into
// the vector, so adding or removing items can invalidate it.
ButtonItem* CUIButImage::GetItem(int index)
{
    return index >= 0 && index < int(items_.size()) ? &items_[index] : nullptr;
}

void CUIButImage::SelectItem(int index)
{
    if (!GetItem(index))
        return;
    if (GetItem(selected_))
        items_[selected_].selected = 0;
    selected_ = index;
    items_[index].selected = 1;
    Invalidate(false);
}

// Requests no repaint. With clearPrevious false the former item keeps its flag, so several can be
// lit while selected_ follows the latest; an index out of range leaves selected_ at -1.
void CUIButImage::SelectItemQuietly(int index, bool clearPrevious)
{
    if (clearPrevious && GetItem(selected_))
        items_[selected_].selected = 0;
    selected_ = GetItem(index) ? index : -1;
    if (selected_ >= 0)
        items_[selected_].selected = 1;
}

void CUIButImage::ClearSelection()
{
    if (GetItem(selected_))
        items_[selected_].selected = 0;
    selected_ = -1;
    hovered_ = -1;
    Invalidate(false);
}

// Disabled wins over selected, and selected over hover. A negative state icon falls back to the
// normal one but keeps the state's fill: with normalIcon 3 and hoverIcon -1, a hovered item draws
// icon 3 on the hover brush.
int CUIButImage::IconFor(const ButtonItem& item, int index, const gfx::SolidBrush** fill) const
{
    *fill = nullptr;
    if (!item.enabled)
        return item.disabledIcon >= 0 ? item.disabledIcon : item.normalIcon;
    if (item.selected) {
        *fill = selectedBrush_.get();
        return item.selectedIcon >= 0 ? item.selectedIcon : item.normalIcon;
    }
    if (index == hovered_) {
        *fill = hoverBrush_.get();
        return item.hoverIcon >= 0 ? item.hoverIcon : item.normalIcon;
    }
    return item.normalIcon;
}

void CUIButImage::Draw(gfx::Graphics* g)
{
    if (!iconSheet_)
        return;
    const int w = iconSize_.cx;
    const int h = iconSize_.cy;
    int x = padding_.left;
    int y = padding_.top;
    const bool layOut = IsLayoutDirty();
    if (layOut)
        tip_.ClearRegions();
    for (int i = 0; i < int(items_.size()); ++i) {
        ButtonItem& item = items_[i];
        if (layOut) {
            // With 16-pixel icons and paddings of 4 the rectangle is 24 wide, and the next button
            // in a row starts 24 further right.
            item.rect = {x, y, x + padding_.left + padding_.right + w, y + padding_.top + padding_.bottom + h};
            if (!item.text.empty())
                tip_.AddRegion(&item.rect, item.text);
        }
        const gfx::SolidBrush* fill = nullptr;
        const int icon = IconFor(item, i, &fill);
        const os::RECT& r = item.rect;
        if (fill)
            g->FillRectangle(*fill, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
        if (icon >= 0)
            g->DrawImage(*iconSheet_,
                         gfx::RectF{float(r.left + padding_.left), float(r.top + padding_.top), float(w), float(h)},
                         gfx::RectF{float(icon * w), float(iconRow_), float(w), float(h)});
        if (horizontal_)
            x += r.Width();
        else
            y += r.Height();
    }
}

// Each button by its tooltip text and its value; the lit one selected.
void CUIButImage::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    for (const ButtonItem& item : items_)
        sink.Item({.text = item.text,
                   .rect = item.rect,
                   .id = item.value,
                   .enabled = item.enabled != 0,
                   .selected = item.enabled && item.selected});
}

void CUIButImage::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    SetLayoutDirty();
}

int CUIButImage::ItemAt(os::POINT point) const
{
    for (int i = 0; i < int(items_.size()); ++i)
        if (items_[i].rect.Contains(point))
            return i;
    return -1;
}

void CUIButImage::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    if (tip_.GetSafeHwnd()) {
        os::MSG moved{};
        moved.hwnd = m_hWnd;
        moved.message = os::WM_MOUSEMOVE;
        moved.pt = point;
        // A Win32 MSG carries its point in screen coordinates, whereas the handler's point is
        // relative to this window.
        ClientToScreen(&moved.pt);
        tip_.RelayMouse(&moved);
    }
    if (GetItem(hovered_) && items_[hovered_].rect.Contains(point))
        return;
    const int index = ItemAt(point);
    if (index != hovered_) {
        hovered_ = index;
        Invalidate(false);
    }
}

void CUIButImage::OnMouseLeave()
{
    if (tip_.GetSafeHwnd())
        tip_.Pop();
    if (hovered_ >= 0) {
        hovered_ = -1;
        Invalidate(false);
    }
}

void CUIButImage::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // A disabled button takes no press.
    int index = ItemAt(point);
    if (index >= 0 && !items_[index].enabled)
        index = -1;
    press_.Down(m_hWnd, point, index, index >= 0 ? items_[index].rect : os::RECT{});
}

void CUIButImage::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    const int index = press_.Up(m_hWnd, point);
    // The pointer must still be over the pressed button: OnMouseMove keeps hovered_ current and
    // OnMouseLeave resets it.
    if (index >= 0 && index == hovered_)
        Click(index);
}

void CUIButImage::Click(int index)
{
    ButtonItem& item = items_[index];
    if (index != selected_) {
        if (GetItem(selected_))
            items_[selected_].selected = 0;
        selected_ = index;
        item.selected = 1;
        Invalidate(false);
        // Without sticky selection the flag is cleared again, but selected_ keeps the index, so
        // GetSelectedItem still gives the last clicked button.
        if (!sticky_)
            item.selected = 0;
    } else if (toggleOff_) {
        item.selected = 0;
        selected_ = -1;
        Invalidate(false);
    }
    // Sent last, so the parent already sees the new selection; a click that changed nothing is
    // reported too.
    NotifyParent(ToolkitMsg::ImageButtonClicked, 1);
}
