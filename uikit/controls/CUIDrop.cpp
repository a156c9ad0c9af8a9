/*
 * Shows a popup list of rows, follows the pointer over it and tells the owner how it ended. Show
 * works out the size from the row count and paddings, and the first Draw after a size change
 * stores each row's rectangle, which hit testing and DescribeItems then use. Those rectangles are
 * in list coordinates, without the scroll offset, so scrolling does not disturb them. A choice,
 * Escape and loss of focus all end in NotifyOwner, after which the object may be gone.
 */
#include "uikit/controls/CUIDrop.h"

#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>

namespace {

constexpr os::COLORREF kListBack = os::RGB(231, 232, 236);
constexpr int kIconGap = 10;

}

CUIDrop::CUIDrop()
{
    face_ = UIToolkit().GetResourceManager().DefaultFace();
}

CUIDrop::~CUIDrop() = default;

// The point is in the owner's client area, or on the screen when there is no owner. With items 15
// high and item padding of 5 above and below, four rows take 4 * 25 = 100 pixels plus the list
// padding. The window is cut to HeightLimit, 706 on a screen 1080 high, while the content keeps
// its full height for scrolling.
void CUIDrop::Show(os::CWnd* owner, int width, int itemHeight, int x, int y)
{
    owner_ = owner;
    Create(owner, os::SW_HIDE);
    itemHeight_ = itemHeight;
    shown_ = true;
    textBrush_ = CreateSolidBrush(os::RGB(0, 0, 0));
    hotTextBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    hotFillBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
    disabledBrush_ = CreateSolidBrush(kDisabledText);

    os::POINT at{x, y};
    if (owner)
        owner->ClientToScreen(&at);
    const int rowHeight = itemHeight + itemPadding_.top + itemPadding_.bottom;
    const int rows = items_ ? int(items_->size()) : 0;
    const int contentHeight = rows * rowHeight + listPadding_.top + listPadding_.bottom;
    const int limit = HeightLimit(os::GetSystemMetrics(os::SM_CYSCREEN));
    if (iconSheet_) {
        iconColumnWidth_ = iconSize_.cx + kIconGap;
        // Measured from the top of the whole row, padding included; Draw adds it before it steps
        // over the padding.
        iconTop_ = (rowHeight - iconSize_.cy) / 2;
    }
    os::RECT rect{at.x, at.y, at.x + width + listPadding_.left + listPadding_.right + iconColumnWidth_,
                  at.y + std::min(contentHeight, limit)};
    FitRectToScreen(&rect);
    SetContentSize(0, contentHeight);
    // The list needs the focus, because losing it is what dismisses the list.
    SetFocus();
    MoveTo(rect, false);
    ShowPopup(os::SW_SHOW);
}

void CUIDrop::MoveToClientPoint(os::POINT point)
{
    if (owner_)
        owner_->ClientToScreen(&point);
    SetPosition(point.x, point.y);
}

void CUIDrop::SetHotItem(int index)
{
    hot_ = index;
    // The hot row may be set before the window exists; there is nothing to redraw then.
    if (m_hWnd)
        Invalidate(false);
}

bool CUIDrop::WheelScrolls()
{
    return clientHeight_ < contentHeight_;
}

void CUIDrop::OnSize(int width, int height)
{
    CUIWndShadow::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    // Row rectangles depend on the width, so the next Draw has to store them again.
    laidOut_ = false;
    textBoxWidth_ = width - listPadding_.left - listPadding_.right - itemPadding_.left - itemPadding_.right;
}

void CUIDrop::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, clientWidth_, clientHeight_, kListBack);
    }
    os::EndPaint(m_hWnd, &ps);
    if (laidOut_)
        SetScrollRange(clientWidth_, clientHeight_);
}

// With rows 25 high and a top padding of 5, the third row is stored at y 55; at scroll 30 it is
// drawn at y 25. The rectangles are written into the owner's rows, and only while laidOut_ is
// false.
void CUIDrop::Draw(gfx::Graphics* g)
{
    if (!items_)
        return;
    const gfx::Font font(face_, float(kFontSize));
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    const int x0 = listPadding_.left + itemPadding_.left;
    const int scroll = int(vPos_);
    int y = listPadding_.top - scroll;
    for (int i = 0; i < int(items_->size()); ++i) {
        CUIDropOption& row = (*items_)[std::size_t(i)];
        if (!laidOut_)
            row.rect = {x0 - itemPadding_.left, y + scroll, x0 + textBoxWidth_,
                        y + scroll + itemPadding_.top + itemHeight_ + itemPadding_.bottom};
        int icon = row.icon;
        const gfx::SolidBrush* brush = textBrush_.get();
        if (i == hot_ && row.enabled) {
            g->FillRectangle(*hotFillBrush_, float(row.rect.left), float(row.rect.top - scroll), float(row.rect.Width()),
                             float(row.rect.Height()));
            brush = hotTextBrush_.get();
            // A negative hover or disabled icon means the row has none, and its normal icon stays.
            if (row.hoverIcon >= 0)
                icon = row.hoverIcon;
        } else if (!row.enabled) {
            brush = disabledBrush_.get();
            if (row.disabledIcon >= 0)
                icon = row.disabledIcon;
        }
        if (iconSheet_ && icon >= 0) {
            const float w = float(iconSize_.cx);
            const float h = float(iconSize_.cy);
            // Icons of one size stand side by side in the sheet, so the index times the width is
            // the left edge; iconRow_ is a pixel offset from the top.
            g->DrawImage(*iconSheet_, gfx::RectF{float(x0), float(y + iconTop_), w, h},
                         gfx::RectF{float(icon) * w, float(iconRow_), w, h});
        }
        y += itemPadding_.top;
        if (brush)
            g->DrawString(row.text, font, {float(x0 + iconColumnWidth_), float(y), float(textBoxWidth_), float(itemHeight_)},
                          format, *brush);
        y += itemHeight_ + itemPadding_.bottom;
    }
    laidOut_ = true;
}

void CUIDrop::DescribeItems(os::ItemSink& sink) const
{
    // Before the first layout the rows hold no usable rectangles, so nothing is described.
    if (!items_ || !laidOut_)
        return;
    const int scroll = int(vPos_);
    for (int i = 0; i < int(items_->size()); ++i) {
        const CUIDropOption& row = (*items_)[std::size_t(i)];
        sink.Item({.text = row.text,
                   .rect = {row.rect.left, row.rect.top - scroll, row.rect.right, row.rect.bottom - scroll},
                   .id = row.value,
                   .enabled = row.enabled != 0,
                   .selected = i == hot_ && row.enabled});
    }
}

// The scroll offset is added to the point, to match the stored rectangles: at scroll 30 a point at
// y 30 is looked up at y 60. List padding and the space below the last row give -1.
int CUIDrop::RowAt(os::POINT point) const
{
    if (!items_)
        return -1;
    const os::POINT inList{point.x, point.y + int(vPos_)};
    for (int i = 0; i < int(items_->size()); ++i)
        if ((*items_)[std::size_t(i)].rect.Contains(inList))
            return i;
    return -1;
}

void CUIDrop::OnMouseMove(os::MouseFlags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    lastPoint_ = point;
    const int row = RowAt(point);
    // Over the padding the last hot row keeps its highlight.
    if (row < 0)
        return;
    SetCursorKind((*items_)[std::size_t(row)].enabled ? kCursorArrow : kCursorNo, false);
    if (row == hot_)
        return;
    // A disabled row becomes hot too, but Draw highlights enabled rows only, so moving onto one
    // clears the highlight.
    hot_ = row;
    Invalidate(false);
}

void CUIDrop::OnLButtonDown(os::MouseFlags, os::POINT)
{
    pressedInList_ = true;
    DefaultHandling();
}

void CUIDrop::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    if (!pressedInList_)
        return;
    pressedInList_ = false;
    // The row under the pointer at the release, not the last one the pointer
    // was seen over: a pointer that jumps there sends no move first.
    const int row = RowAt(point);
    // Releasing over a disabled row or the padding leaves the list open, and another press is
    // needed to choose.
    if (row < 0 || !(*items_)[std::size_t(row)].enabled)
        return;
    hot_ = row;
    closeOnFocusLoss_ = false;
    // This points into the owner's vector and holds only until that vector is changed. It must be
    // set before the notice, as the owner reads it while handling that message.
    chosen_ = &(*items_)[std::size_t(row)];
    NotifyOwner(1);
}

void CUIDrop::OnKillFocus(os::HWND)
{
    DefaultHandling();
    // Once a choice or Escape has been reported, the flag is off, so the focus lost during closing
    // does not report a second time.
    if (closeOnFocusLoss_)
        NotifyOwner(0);
}

bool CUIDrop::PreTranslateMessage(os::MSG* msg)
{
    if (msg->hwnd != m_hWnd || msg->message != os::WM_KEYDOWN || msg->wParam != os::WPARAM(os::VK_ESCAPE))
        return CUIWndShadow::PreTranslateMessage(msg);
    // The owner destroys the list in answer.
    NotifyOwner(0);
    // The list may be destroyed by now; returning a constant touches no member.
    return true;
}

void CUIDrop::NotifyOwner(os::WPARAM chosen)
{
    // The owner destroys the list in answer; nothing may follow.
    closeOnFocusLoss_ = false;
    if (owner_)
        owner_->SendMessage(ToolkitMsg::PopupDone, chosen, reinterpret_cast<os::LPARAM>(this));
}
