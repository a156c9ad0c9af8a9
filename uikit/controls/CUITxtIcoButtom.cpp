/*
 * Shows a horizontal row of items, each an icon above a text, and reports hovering and clicks to
 * the parent window. Draw computes the item rectangles while the layout is dirty, and the mouse
 * handlers test against those, so they follow the last layout painted. hovered_ links the parts:
 * OnMouseMove sets it, Draw highlights by it, and a press or click counts only for that item. Tell
 * sends each event with the item's icon number as its id, not its index.
 */
#include "uikit/controls/CUITxtIcoButtom.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>

namespace {

constexpr os::COLORREF kBack = 0xEFEFEF;
constexpr os::COLORREF kHoverBack = 0xFFFFFF;
// A held item sinks: a darker box, its icon a pixel lower.
constexpr os::COLORREF kPressedBack = os::RGB(214, 220, 228);
constexpr int kPressedShift = 1;

}

CUITxtIcoButtom::CUITxtIcoButtom()
{
    backColour_ = kBack;
}

CUITxtIcoButtom::~CUITxtIcoButtom() = default;

bool CUITxtIcoButtom::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUITxtIcoButtom");
    // Draw takes the item height and the room for the text from this size.
    clientSize_ = {rect.Width(), rect.Height()};
    hoverBrush_ = CreateSolidBrush(kHoverBack);
    pressedBrush_ = CreateSolidBrush(kPressedBack);
    return created;
}

// boxWidth_ sets how wide each item is and how wide its text may get; Draw takes the size of the
// icon itself from iconSize_.
void CUITxtIcoButtom::SetIconSize(int cx, int cy)
{
    boxWidth_ = cx;
    boxHeight_ = cy;
}

// The text is measured here once, with the current font, so the font has to be set before items
// are added. The order of adding gives the index used by the other methods.
void CUITxtIcoButtom::AddItemEx(const std::wstring& text, int icon, int disabledIcon, int shown)
{
    TxtIcoItem item;
    item.text = text;
    item.icon = icon;
    item.disabledIcon = disabledIcon;
    item.shown = shown;
    const std::wstring face = textFont_.face.empty() ? DefaultFace() : textFont_.face;
    UIToolkit().MeasureText(m_hWnd, text, face, int(textFont_.size), &item.textSize, true, false);
    items_.push_back(item);
    SetLayoutDirty();
}

// Hiding or showing an item moves those to its right, so the layout must be renewed. An index out
// of range is ignored, and the repaint is left to the caller.
void CUITxtIcoButtom::SetItemShown(int index, bool shown)
{
    if (index >= 0 && index < int(items_.size())) {
        items_[index].shown = shown;
        SetLayoutDirty();
    }
}

void CUITxtIcoButtom::SetItemEnabled(int index, bool enabled)
{
    if (index >= 0 && index < int(items_.size()))
        items_[index].enabled = enabled;
}

void CUITxtIcoButtom::SetAllItemsEnabled(bool enabled, bool redraw)
{
    for (TxtIcoItem& item : items_)
        item.enabled = enabled;
    if (redraw)
        Invalidate(false);
}

// Gives null for an index out of range, so hovered_ can be passed even when it is -1. The pointer
// refers into the vector and may dangle after the next AddItemEx.
const TxtIcoItem* CUITxtIcoButtom::GetItem(int index) const
{
    return index >= 0 && index < int(items_.size()) ? &items_[index] : nullptr;
}

void CUITxtIcoButtom::Draw(gfx::Graphics* g)
{
    int x = padding_.left;
    const int y = padding_.top;
    const int textHeight =
        clientSize_.cy - y - itemPadding_.top - gap_ - padding_.bottom - itemPadding_.bottom;
    const gfx::Font font(textFont_.face, textFont_.size, gfx::FontStyleRegular);
    for (int i = 0; i < int(items_.size()); ++i) {
        TxtIcoItem& item = items_[i];
        if (!item.shown)
            continue;
        const int boxRight = x + boxWidth_ + itemPadding_.left + itemPadding_.right;
        if (IsLayoutDirty()) {
            // Text wider than the box is cut to its width, and the smaller width is kept. With a
            // box of 60, an icon 32 wide and a left item padding of 4, the icon sits at (60 - 32)
            // / 2 + 4 = 18 from the item's start.
            item.textSize.cx = std::min(int(item.textSize.cx), boxWidth_);
            item.textPos = {(boxWidth_ - item.textSize.cx) / 2 + itemPadding_.left, y + iconSize_.cy + gap_};
            item.iconPos.x = (boxWidth_ - iconSize_.cx) / 2 + itemPadding_.left;
            item.rect = {x, 0, boxRight, clientSize_.cy};
        }
        // Looks pressed only while the pressed item is also the hovered one, so moving onto
        // another item lifts it.
        const bool pressed = i == hovered_ && i == press_.PressedIndex();
        if (i == hovered_)
            g->FillRectangle(pressed ? *pressedBrush_ : *hoverBrush_, float(item.rect.left), float(item.rect.top),
                             float(item.rect.Width()), float(item.rect.Height()));
        const int icon = item.enabled ? item.icon : item.disabledIcon;
        if (iconSheet_ && icon >= 0) {
            const float w = float(iconSize_.cx);
            const float h = float(iconSize_.cy);
            const float top = float(y + (pressed ? kPressedShift : 0));
            g->DrawImage(*iconSheet_, gfx::RectF{float(x + item.iconPos.x), top, w, h},
                         gfx::RectF{float(icon) * w, float(iconRow_), w, h});
        }
        const gfx::SolidBrush* brush = item.enabled ? textBrush_.get() : disabledTextBrush_.get();
        // Without a brush for its state an item shows no text, but still takes its place in the
        // row.
        if (brush)
            g->DrawString(item.text, font,
                          {float(x + item.textPos.x), float(item.textPos.y), float(item.textSize.cx),
                           float(textHeight)},
                          gfx::StringFormat::GenericTypographic(), *brush);
        x = boxRight;
    }
}

void CUITxtIcoButtom::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    for (int i = 0; i < int(items_.size()); ++i) {
        const TxtIcoItem& item = items_[i];
        if (item.shown)
            sink.Item({.text = item.text,
                       .rect = item.rect,
                       .id = item.icon,
                       .enabled = item.enabled != 0,
                       .selected = i == hovered_});
    }
}

void CUITxtIcoButtom::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    SetLayoutDirty();
}

// Only shown and enabled items can become hovered or be pressed. An index of -1 is simply not
// live.
bool CUITxtIcoButtom::IsLive(int index) const
{
    const TxtIcoItem* item = GetItem(index);
    return item && item->shown && item->enabled;
}

// The index must be valid. event_ is a member that is reused: its rect is renewed only on
// kEntered, so later events carry the rectangle of the item entered last. The message is sent, not
// posted, so the parent reads event_ before it changes again.
void CUITxtIcoButtom::Tell(int index, TxtIcoEvent::Kind kind)
{
    const TxtIcoItem& item = items_[index];
    event_.id = item.icon;
    event_.x = lastPoint_.x;
    event_.y = lastPoint_.y;
    event_.event = kind;
    if (kind == TxtIcoEvent::kEntered)
        event_.rect = item.rect;
    event_.sender = this;
    os::SendMessage(parentHwnd_, ToolkitMsg::TxtIcoItemEvent, 1, reinterpret_cast<os::LPARAM>(&event_));
}

void CUITxtIcoButtom::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    lastPoint_ = point;
    // Nothing is sent while the pointer stays inside the same item, even if that item was disabled
    // in the meantime.
    if (GetItem(hovered_) && items_[hovered_].shown && items_[hovered_].rect.Contains(point))
        return;
    for (int i = 0; i < int(items_.size()); ++i) {
        if (!IsLive(i) || !items_[i].rect.Contains(point))
            continue;
        // Moving straight from one item to another sends only kEntered for the new one. kLeft is
        // sent when no live item lies under the pointer or when it leaves the control.
        hovered_ = i;
        SetCursorKind(kCursorHand, false);
        Tell(i, TxtIcoEvent::kEntered);
        Invalidate(false);
        return;
    }
    SetCursorKind(kCursorArrow, false);
    if (hovered_ >= 0) {
        Tell(hovered_, TxtIcoEvent::kLeft);
        hovered_ = -1;
        Invalidate(false);
    }
}

void CUITxtIcoButtom::OnMouseLeave()
{
    if (GetItem(hovered_))
        Tell(hovered_, TxtIcoEvent::kLeft);
    hovered_ = -1;
    SetCursorKind(kCursorArrow, false);
    Invalidate(false);
}

void CUITxtIcoButtom::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // A press beside the live items is passed on as -1 with an empty rectangle.
    const int index = IsLive(hovered_) ? hovered_ : -1;
    press_.Down(m_hWnd, point, index, index >= 0 ? items_[index].rect : os::RECT{});
    if (index >= 0)
        Invalidate(false);
}

void CUITxtIcoButtom::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    // Stored first so that kClicked carries the point of release.
    lastPoint_ = point;
    const int index = press_.Up(m_hWnd, point);
    Invalidate(false);
    // A click needs the released item to be the hovered one still. Tell comes last because it
    // returns only after the parent has handled the click, so the repaint is already requested by
    // then.
    if (index >= 0 && index == hovered_)
        Tell(index, TxtIcoEvent::kClicked);
}

void CUITxtIcoButtom::OnCaptureChanged(os::HWND gaining)
{
    press_.CaptureChanged(m_hWnd, gaining);
    Invalidate(false);
}
