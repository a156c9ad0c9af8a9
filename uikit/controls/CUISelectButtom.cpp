/*
 * Paints an optional caption followed by a row of text or icon segments, and turns mouse and key
 * input into changes of selection. Adding or clearing items and resizing only mark the layout
 * dirty; the next Draw runs Layout, which fills the rectangles that painting, hit testing and
 * DescribeItems share. Mouse and keys both go through press_, which answers with the index of a
 * clicked segment, and both paths end in Click. Painting follows the selected flag of each item,
 * while current_ remembers the segment clicked or set last, so the two can differ.
 */
#include "uikit/controls/CUISelectButtom.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/CodePage.h"
#include "platform/os/ItemSink.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/FocusRing.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kValueFontSize = 12;

}

CUISelectButtom::CUISelectButtom()
{
    textFont_.colour = 0x393939;
}

CUISelectButtom::~CUISelectButtom() = default;

// Only records the resource and cell size. Call it before Create, which loads the strip, and
// before AddItemRecord, which copies iconSize_ into icon items.
void CUISelectButtom::SetImageStrip(int resourceId, int cellWidth, int cellHeight)
{
    stripId_ = resourceId;
    iconSize_ = {cellWidth, cellHeight};
}

void CUISelectButtom::SetImage(const gfx::Bitmap* strip, int cellWidth, int cellHeight, int sourceY)
{
    SetIcon(strip, cellWidth, cellHeight, sourceY);
}

// Call before Create, which builds the brushes from these colours once.
void CUISelectButtom::SetColors(os::COLORREF selectedBack, os::COLORREF selectedText, os::COLORREF third)
{
    selectedBack_ = selectedBack;
    selectedText_ = selectedText;
    third_ = third;
}

// Keeps a value font that is already set. MeasureValue and Draw dereference valueFont_ unchecked,
// so the default must be in place before either runs.
void CUISelectButtom::EnsureValueFont()
{
    if (!valueFont_)
        SetValueFont(kTextColour, L"", 0, kValueFontSize);
}

bool CUISelectButtom::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    EnsureValueFont();
    const bool created = CUControls::Create(parent, rect, id, L"CUISelectButtom");
    selectedBackBrush_ = CreateSolidBrush(selectedBack_);
    selectedTextBrush_ = CreateSolidBrush(selectedText_);
    separatorPen_ = CreatePen(separatorColour_, float(separatorWidth_));
    // An id of zero means no strip resource was set; the icons may still come from SetImage.
    if (stripId_ > 0) {
        const gfx::Bitmap* strip = UIToolkit().GetResourceManager().GetPng(os::UINT(stripId_));
        if (!strip)
            throw std::runtime_error(os::ToUtf8(L"UISelectButtom 无法加图片！"));
        SetIcon(strip, iconSize_.cx, iconSize_.cy, 0);
    }
    return created;
}

// Runs when an item is added, and the result is stored in the item. Set the value font first,
// since Layout uses the stored sizes and does not measure again.
os::SIZE CUISelectButtom::MeasureValue(const std::wstring& text)
{
    EnsureValueFont();
    os::SIZE size;
    UIToolkit().MeasureText(m_hWnd, text, valueFont_->face, int(valueFont_->size), &size, true, valueFont_->style == 1);
    return size;
}

void CUISelectButtom::AddItem(const std::wstring& text, int value)
{
    ButtonItem item;
    item.text = text;
    item.value = value;
    item.size = MeasureValue(text);
    items_.push_back(item);
    SetLayoutDirty();
}

void CUISelectButtom::AddIconItem(const std::wstring& text, int icon, int selectedIcon, int value)
{
    ButtonItem item;
    item.text = text;
    item.normalIcon = icon;
    item.selectedIcon = selectedIcon;
    item.value = value;
    item.size = MeasureValue(text);
    items_.push_back(item);
    SetLayoutDirty();
}

// Takes the record as it is. A text record must bring its own measured size, because Layout takes
// the segment width from it; an icon record gets the cell size instead.
void CUISelectButtom::AddItemRecord(const ButtonItem& item)
{
    items_.push_back(item);
    if (item.normalIcon >= 0)
        items_.back().size = iconSize_;
    SetLayoutDirty();
}

void CUISelectButtom::ClearItems()
{
    // An old index would point at nothing, or at an unrelated segment once new items are added.
    current_ = -1;
    items_.clear();
    SetLayoutDirty();
}

// Returns null for an index out of range, including the -1 that current_ holds when there is no
// current segment. The pointer is into a vector, so adding or clearing items makes it stale.
ButtonItem* CUISelectButtom::GetItem(int index)
{
    return index >= 0 && index < int(items_.size()) ? &items_[index] : nullptr;
}

// Changes the selection from code without telling the parent. An index out of range, such as -1,
// deselects the current segment.
void CUISelectButtom::SetSelected(int index, bool selected, bool redraw)
{
    ButtonItem* item = GetItem(index);
    if (!item) {
        if (ButtonItem* previous = GetItem(current_))
            previous->selected = 0;
    } else if (selected) {
        // Clear first, then set: if index is already current_, both pointers name the same item
        // and it must end up selected.
        if (ButtonItem* previous = GetItem(current_))
            previous->selected = 0;
        item->selected = 1;
        current_ = index;
    } else {
        // The previous segment keeps its flag.
        item->selected = 0;
        current_ = index;
    }
    if (redraw)
        Invalidate(false);
}

// Changes this one flag and leaves current_ and the other segments alone, so several segments can
// be preset in multi-select mode.
void CUISelectButtom::SetItemChecked(int index, bool checked, bool redraw)
{
    if (ButtonItem* item = GetItem(index))
        item->selected = checked;
    if (redraw)
        Invalidate(false);
}

void CUISelectButtom::SetMultiSelect(bool multi)
{
    multiSelect_ = multi;
    // Overwrites an earlier SetKeepSelection, so call that one afterwards.
    keepSelection_ = !multi;
}

void CUISelectButtom::Layout()
{
    const int captionWidth = text_.empty() ? 0 : captionWidth_ > 0 ? captionWidth_ : int(textSize_.cx);
    // With left padding 4, caption width 40 and gap 6 the segments start at 50. A text 30 wide
    // with side paddings of 5 then fills 50 to 90, and the next segment starts at 90.
    itemsLeft_ = padding_.left + (text_.empty() ? 0 : captionWidth + gap_);
    itemsTop_ = padding_.top;
    itemsHeight_ = clientSize_.cy - padding_.top - padding_.bottom;
    captionY_ = (itemsHeight_ - textSize_.cy) / 2 + padding_.top;
    // The first item sets the vertical position for the whole row, so that all segments share one
    // top line. With a row height of 30, a first item 14 high and itemsTop_ 2, that line is at 2 +
    // 8 = 10.
    int firstHeight = 0;
    if (!items_.empty())
        firstHeight = items_[0].text.empty() ? iconSize_.cy : items_[0].size.cy;
    itemsTextY_ = itemsTop_ + (itemsHeight_ - firstHeight) / 2;
    int x = itemsLeft_;
    for (ButtonItem& item : items_) {
        const int width = item.normalIcon >= 0 ? iconSize_.cx : item.size.cx;
        item.rect = {x, itemsTop_, x + width + segmentPadding_.left + segmentPadding_.right, itemsTop_ + itemsHeight_};
        x = item.rect.right;
    }
}

// The segments, the selected ones checked.
void CUISelectButtom::DescribeItems(os::ItemSink& sink) const
{
    // The rectangles added below are those of the last Layout; nothing is laid out here.
    CUControls::DescribeItems(sink);
    for (const ButtonItem& item : items_)
        sink.Item({.text = item.text,
                   .rect = item.rect,
                   .id = item.value,
                   .enabled = IsEnabled() && item.enabled,
                   .checked = item.selected != 0});
}

void CUISelectButtom::Draw(gfx::Graphics* g)
{
    if (IsLayoutDirty())
        Layout();
    const bool enabled = IsEnabled();
    if (!text_.empty()) {
        const gfx::SolidBrush* brush = enabled ? textBrush_.get() : disabledTextBrush_.get();
        const gfx::Font font(textFont_.face, textFont_.size, textFont_.style);
        // Must follow the same rule as Layout, or the caption would run into the segments or leave
        // a hole before them.
        const int captionWidth = captionWidth_ > 0 ? captionWidth_ : int(textSize_.cx);
        gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
        // Far alignment moves the caption to the right end of its box, next to the segments.
        if (!captionAlignLeft_)
            format.SetAlignment(gfx::StringAlignment::Far);
        if (brush)
            g->DrawString(text_, font,
                          {float(padding_.left), float(captionY_), float(captionWidth), float(textSize_.cy)}, format,
                          *brush);
    }
    const gfx::Font font(valueFont_->face, valueFont_->size, valueFont_->style);
    const gfx::Pen* separator = enabled ? separatorPen_.get() : disabledLinePen_.get();
    for (int i = 0; i < int(items_.size()); ++i) {
        ButtonItem& item = items_[i];
        DrawSegment(g, item, item.rect.left, font);
        const bool last = i + 1 == int(items_.size());
        // The line lies on the edge shared with the next segment. The last segment needs none, as
        // the frame below closes the row.
        if (!last && separator) {
            const float sx = float(item.rect.right);
            g->DrawLine(*separator, sx, float(itemsTop_ + segmentPadding_.top), sx,
                        float(itemsTop_ + itemsHeight_ - segmentPadding_.bottom));
        }
    }
    // DrawRectangle puts the bottom line at top plus height, hence the minus 1: with top 0 and
    // height 30 it falls on row 29, the last one of the segments.
    if (separator && !items_.empty())
        g->DrawRectangle(*separator, float(itemsLeft_), float(itemsTop_),
                         float(items_.back().rect.right - itemsLeft_), float(itemsHeight_ - 1));
    // Drawn last so that fills and lines do not cover the ring.
    if (const ButtonItem* focused = GetItem(press_.FocusMarkIndex()))
        focusring::Draw(*g, focused->rect);
}

void CUISelectButtom::DrawSegment(gfx::Graphics* g, ButtonItem& item, int x, const gfx::Font& font)
{
    const bool enabled = IsEnabled() && item.enabled;
    if (item.selected) {
        const gfx::SolidBrush* back = IsEnabled() ? selectedBackBrush_.get() : disabledBackBrush_.get();
        if (back)
            g->FillRectangle(*back, float(item.rect.left), float(item.rect.top), float(item.rect.Width()),
                             float(item.rect.Height()));
    }
    x += segmentPadding_.left;
    if (item.normalIcon >= 0) {
        // A selected icon wins over a disabled one, and a negative index means there is no such
        // variant, so the normal icon stays.
        int icon = item.normalIcon;
        if (item.selected && item.selectedIcon >= 0)
            icon = item.selectedIcon;
        else if (!enabled && item.disabledIcon >= 0)
            icon = item.disabledIcon;
        if (iconSheet_ && icon >= 0) {
            const float w = float(iconSize_.cx);
            const float h = float(iconSize_.cy);
            // Cells lie side by side in the sheet: icon 3 with cells 16 wide is read from x 48, in
            // the row that starts at iconRow_.
            g->DrawImage(*iconSheet_, gfx::RectF{float(x), float(itemsTextY_), w, h},
                         gfx::RectF{float(icon) * w, float(iconRow_), w, h});
        }
        // An icon segment shows no text, even if the item has one.
        return;
    }
    const gfx::SolidBrush* brush = valueTextBrush_.get();
    if (!IsEnabled())
        brush = disabledTextBrush_.get();
    else if (item.selected && selectedTextBrush_)
        brush = selectedTextBrush_.get();
    if (brush)
        g->DrawString(item.text, font,
                      {float(x), float(itemsTextY_), float(item.size.cx), float(item.size.cy)},
                      gfx::StringFormat::GenericTypographic(), *brush);
}

void CUISelectButtom::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    SetLayoutDirty();
}

// Passes over disabled segments, so a press on one gives -1, just like a press on the caption.
int CUISelectButtom::SegmentAt(os::POINT point) const
{
    for (int i = 0; i < int(items_.size()); ++i)
        if (items_[i].enabled && items_[i].rect.Contains(point))
            return i;
    return -1;
}

// Only starts the press; the selection changes in OnLButtonUp, if press_ still reports a segment
// there.
void CUISelectButtom::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    const int index = SegmentAt(point);
    press_.Down(m_hWnd, point, index, index >= 0 ? items_[index].rect : os::RECT{});
    SetFocus();
}

// One flag per item in the order of items_, so that the indexes press_ returns fit the items.
std::vector<bool> CUISelectButtom::EnabledItems() const
{
    std::vector<bool> enabled;
    for (const ButtonItem& item : items_)
        enabled.push_back(item.enabled != 0);
    return enabled;
}

// Repaint and click are independent, and a negative clicked means no click.
void CUISelectButtom::ApplyKey(CItemPress::KeyOutcome outcome)
{
    if (outcome.changed)
        Invalidate(false);
    if (outcome.clicked >= 0)
        Click(outcome.clicked);
}

void CUISelectButtom::OnKeyDown(int vk, os::KeyFlags)
{
    ApplyKey(press_.KeyDown(vk, EnabledItems(), current_));
}

void CUISelectButtom::OnKeyUp(int vk, os::KeyFlags)
{
    ApplyKey(press_.KeyUp(vk));
}

void CUISelectButtom::OnSetFocus(os::HWND)
{
    press_.PlaceFocus(EnabledItems(), current_);
    if (press_.SetFocus())
        Invalidate(false);
}

void CUISelectButtom::OnKillFocus(os::HWND)
{
    if (press_.KillFocus())
        Invalidate(false);
}

os::LRESULT CUISelectButtom::OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Inside a dialog the system asks here which keys the control wants; without an answer it
    // would keep arrows and Enter for its own navigation.
    if (message == os::WM_GETDLGCODE)
        return os::CButtonBehavior::DialogCode(wParam);
    return CUControls::OnOtherMessage(message, wParam, lParam);
}

void CUISelectButtom::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    const int index = press_.Up(m_hWnd, point);
    if (index >= 0)
        Click(index);
}

// Index must be valid, as items_ is accessed unchecked.
void CUISelectButtom::Click(int index)
{
    // A repeated click must not clear the flag here. With keepSelection_ off, clicking the
    // selected segment toggles it off below; cleared first, it would be toggled on again.
    if (!multiSelect_ && index != current_)
        if (ButtonItem* previous = GetItem(current_))
            previous->selected = 0;
    ButtonItem& item = items_[index];
    // In radio mode with keepSelection_ on, a click can only select, so one segment stays chosen.
    // Otherwise each click flips the flag.
    if (keepSelection_ && !multiSelect_)
        item.selected = 1;
    else
        item.selected = !item.selected;
    // Set before the parent is told, so that GetSelectedItem already returns the clicked segment.
    // Do not use item after the notification, since the parent may change the list.
    current_ = index;
    NotifyParent(ToolkitMsg::SelectButtonClicked, 0);
    Invalidate(false);
}
