/*
 * Builds, shows and runs a popup menu. Adding an item measures its text at once, so Show can size
 * the window from the collected widths and height before it asks the targets for states and moves
 * the window into place. The first paint fixes the row rectangles, which the mouse handling needs,
 * and takes the focus; losing the focus later closes the menu. A sub-menu is another CUIMenu that
 * borrows its rows from the parent item and shares the close callback. The flags laidOut_,
 * executed_ and closeOnFocusLoss_ decide whether a focus loss may run that callback.
 */
#include "uikit/docking/CUIMenu.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/docking/CUIMenuItemState.h"

#include <algorithm>

namespace {

// Split evenly above and below the text, which is why labels are drawn 5 pixels under the row's
// top.
constexpr int kRowPadding = 10;
constexpr int kTopMargin = 5;
constexpr int kSideMargin = 5;
// Together with kShortcutGap this takes 95 of the 120 pixels in kExtraWidth. A label of 80 and a
// shortcut of 40 make a menu 240 wide: the shortcut column ends at 215 and a sub-menu arrow spans
// 224 to 230.
constexpr int kLabelLeft = 45;
constexpr int kShortcutGap = 50;
constexpr int kSeparatorLeft = 40;
constexpr int kCheckMarkRight = 15;

}

CUIMenu::CUIMenu()
{
    shadow_.SetStyle(CWndShadow::kRightAndBottom);
    font_ = std::make_unique<gfx::Font>(UIToolkit().GetResourceManager().DefaultFace(), float(kFontSize),
                                        gfx::FontStyleRegular);
}

CUIMenu::~CUIMenu()
{
    // Destroying a sub-menu that holds the focus would run its OnKillFocus, and with it the shared
    // close callback, while this menu is already being deleted. Clearing the flag first prevents
    // that.
    if (subMenu_) {
        subMenu_->closeOnFocusLoss_ = 0;
        subMenu_->DestroyWindow();
    }
}

CUIMenuItem* CUIMenu::NewItem(int id, const std::wstring& text, int queryOffset, int executeOffset,
                              os::HWND target, int icon, int hoverIcon)
{
    auto item = std::make_unique<CUIMenuItem>();
    item->id = id;
    item->SetText(text);
    item->queryOffset = queryOffset;
    item->executeOffset = executeOffset;
    item->target = target;
    item->icon = icon;
    item->hoverIcon = hoverIcon;
    CUIMenuItem* raw = item.get();
    ownedItems_.push_back(std::move(item));
    return raw;
}

// The text height is shared by the whole menu. An item whose label cannot be measured still adds a
// row, at the last known height; text 16 high adds 26.
void CUIMenu::Measure(const CUIMenuItem& item, int* widestLabel, int* widestShortcut, int* height)
{
    const std::wstring& face = font_->Face();
    os::SIZE size;
    if (UIToolkit().MeasureText(defaultTarget_, item.label, face, kFontSize, &size, true, false)) {
        textHeight_ = size.cy;
        *widestLabel = std::max(*widestLabel, int(size.cx));
    }
    if (!item.shortcut.empty()
        && UIToolkit().MeasureText(defaultTarget_, item.shortcut, face, kFontSize, &size, true, false))
        *widestShortcut = std::max(*widestShortcut, int(size.cx));
    *height += textHeight_ + kRowPadding;
}

CUIMenuItem* CUIMenu::AddItem(int id, const std::wstring& text, int queryOffset, int executeOffset, os::HWND target,
                              int icon, int hoverIcon)
{
    CUIMenuItem* item = NewItem(id, text, queryOffset, executeOffset, target, icon, hoverIcon);
    items_.push_back(item);
    Measure(*item, &widestLabel_, &widestShortcut_, &totalHeight_);
    return item;
}

CUIMenuItem* CUIMenu::AddSubItem(CUIMenuItem* parent, int id, const std::wstring& text, int queryOffset,
                                 int executeOffset, os::HWND target, int icon, int hoverIcon)
{
    CUIMenuItem* item = NewItem(id, text, queryOffset, executeOffset, target, icon, hoverIcon);
    // The parent item owns its sub-items.
    parent->subItems.push_back(std::move(ownedItems_.back()));
    // Relies on NewItem having just appended the item: back() was that item, and this removes the
    // pointer the move left empty.
    ownedItems_.pop_back();
    // The sizes collect on the parent item, not on this menu; OpenSubMenuFor hands them to the
    // sub-menu.
    Measure(*item, &parent->subLabelWidth, &parent->subShortcutWidth, &parent->subHeight);
    return item;
}

void CUIMenu::AddSeparator()
{
    // Id 0 keeps the mouse from highlighting the row, and the negative query offset keeps
    // QueryStates from asking about it.
    items_.push_back(NewItem(0, L"", -1, -1, nullptr, -1, -1));
    totalHeight_ += 1;
}

void CUIMenu::Show(os::CWnd* owner, int x, int y)
{
    owner_ = owner;
    highlightBrush_ = CreateSolidBrush(kHighlight);
    highlightTextBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    textBrush_ = CreateSolidBrush(os::RGB(0, 0, 0));
    disabledBrush_ = CreateSolidBrush(kDisabledText);
    SetIcon(UIToolkit().GetTheme().GetIconSheet(), kIconSize, kIconSize, kCheckMarkRow);
    if (!m_hWnd) {
        if (!Create(owner, os::SW_HIDE))
            return;
        // At first creation the owner replaces a default target set earlier; without an owner the
        // earlier one stays.
        if (owner)
            defaultTarget_ = owner->GetSafeHwnd();
    } else {
        ShowWindow(os::SW_SHOW);
    }
    menuWidth_ = widestLabel_ + widestShortcut_ + kExtraWidth;
    // Three items of 26 and one separator total 79, so with both margins the window is 89 high.
    os::RECT rect{x, y, x + menuWidth_, y + totalHeight_ + 2 * kTopMargin};
    FitRectToScreen(&rect);
    // Asked at each showing and ahead of the repaint, as the states may have changed since the
    // last one.
    QueryStates();
    Invalidate(false);
    MoveTo(rect, true);
    ShowWindow(os::SW_SHOW);
}

void CUIMenu::QueryStates()
{
    for (CUIMenuItem* item : items_) {
        // A separator has no offsets to ask with.
        if (item->queryOffset < 0)
            continue;
        // The receiver fills this local through lParam, so the call has to be synchronous: a
        // posted message would arrive after the local is gone. If the receiver leaves it
        // untouched, the item takes the default state.
        CUIMenuItemState state;
        os::SendMessage(Receiver(*item), os::WM_USER + os::UINT(item->queryOffset), os::WPARAM(item->id),
                        reinterpret_cast<os::LPARAM>(&state));
        item->enabled = state.enabled;
        item->checkMark = state.checkMark;
    }
}

void CUIMenu::OnPaint()
{
    os::PAINTSTRUCT ps;
    cairo_t* hdc = os::BeginPaint(m_hWnd, &ps);
    if (hdc) {
        gfx::DC dc(hdc);
        const os::RECT client = GetClientRect();
        PaintBuffered(dc, client.Width(), client.Height(), kBack);
    }
    os::EndPaint(m_hWnd, &ps);
    // Set after the first paint, in which DrawRow records the rectangles, and before SetFocus, so
    // that a focus loss from then on can close the menu.
    if (!laidOut_) {
        laidOut_ = 1;
        SetFocus();
    }
}

int CUIMenu::RowHeight() const
{
    // The icon sets the minimum height. Text 16 high gives 26, the same as Measure added for the
    // row.
    return std::max(textHeight_ + kRowPadding, kIconSize);
}

void CUIMenu::Draw(gfx::Graphics* g)
{
    const int rowHeight = RowHeight();
    int y = kTopMargin;
    for (int i = 0; i < int(items_.size()); ++i) {
        CUIMenuItem& item = *items_[i];
        if (item.label.empty()) {
            const gfx::Pen pen(gfx::Color::FromColorRef(kSeparator), 1.0f);
            g->DrawLine(pen, float(kSeparatorLeft), float(y), float(clientWidth_ - kSideMargin), float(y));
            // Matches the single pixel AddSeparator adds to the total height.
            y += 1;
            continue;
        }
        DrawRow(g, item, i, y, rowHeight);
        y += rowHeight;
    }
}

void CUIMenu::DrawRow(gfx::Graphics* g, CUIMenuItem& item, int index, int y, int rowHeight)
{
    const int width = clientWidth_;
    const int inset = (rowHeight - kIconSize) / 2;
    const bool highlighted = item.enabled && index == highlighted_;
    const gfx::SolidBrush* brush = textBrush_.get();
    if (!item.enabled) {
        brush = disabledBrush_.get();
    } else if (highlighted) {
        g->FillRectangle(*highlightBrush_, float(kSideMargin), float(y), float(width - 2 * kSideMargin),
                         float(rowHeight));
        brush = highlightTextBrush_.get();
    }
    if (item.enabled && item.checkMark && iconSheet_) {
        // A highlighted row takes its mark from 40 pixels into the sheet, the third 20-pixel cell;
        // other rows take the first.
        const float cell = float(highlighted ? 2 * kIconSize : 0);
        g->DrawImage(*iconSheet_,
                     gfx::RectF{float(width - kCheckMarkRight - kIconSize), float(y + inset), float(kIconSize),
                                float(kIconSize)},
                     gfx::RectF{cell, float(iconRow_), float(kIconSize), float(kIconSize)});
    }
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    g->DrawString(item.label, *font_,
                  {float(kLabelLeft), float(y + 5), float(widestLabel_), float(rowHeight)}, format, *brush);
    if (!item.shortcut.empty())
        g->DrawString(item.shortcut, *font_,
                      {float(kLabelLeft + widestLabel_ + kShortcutGap), float(y + 5), float(widestShortcut_),
                       float(rowHeight)},
                      format, *brush);
    // Has to come before the arrow, which is placed from the rectangle's right edge.
    if (!laidOut_)
        item.rect = {kSideMargin, y, width - kSideMargin, y + rowHeight};
    if (!item.subItems.empty()) {
        const float right = float(item.rect.right);
        // A row of 26 gives an edge of 10, so the arrow runs from y + 10 to y + 16 with its tip at
        // y + 13.
        const int edge = (rowHeight - 6) / 2;
        const gfx::PointF arrow[3] = {{right - 11, float(y + edge)},
                                      {right - 11, float(y + rowHeight - edge)},
                                      {right - 5, float(y + rowHeight / 2)}};
        const gfx::SmoothingMode before = g->GetSmoothingMode();
        g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
        g->FillPolygon(*brush, arrow, 3);
        g->SetSmoothingMode(before);
    }
}

void CUIMenu::OnSize(int width, int height)
{
    CUIWndShadow::OnSize(width, height);
    clientWidth_ = width;
}

void CUIMenu::OnMouseMove(os::MouseFlags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    // Without this early return, each small movement inside a row would close and reopen its
    // sub-menu.
    if (IsValidIndex(highlighted_) && items_[highlighted_]->rect.Contains(point))
        return;
    for (int i = 0; i < int(items_.size()); ++i) {
        CUIMenuItem& item = *items_[i];
        if (item.id == 0 || !item.rect.Contains(point))
            continue;
        if (!item.enabled) {
            // A disabled row clears the highlight but leaves an open sub-menu alone.
            highlighted_ = -1;
        } else {
            highlighted_ = i;
            OpenSubMenuFor(item);
        }
        Invalidate(false);
        return;
    }
}

void CUIMenu::OnMouseLeave()
{
    // With a sub-menu open the highlight stays, marking the row it belongs to.
    if (highlighted_ >= 0 && !subMenu_) {
        highlighted_ = -1;
        Invalidate(false);
    }
}

void CUIMenu::OpenSubMenuFor(CUIMenuItem& item)
{
    // Runs for a newly highlighted row even if it has no sub-items, so moving to a plain row
    // closes the previous sub-menu. The focus is taken back because this menu can only notice a
    // click elsewhere by losing it.
    if (subMenu_) {
        subMenu_->closeOnFocusLoss_ = 0;
        subMenu_->DestroyWindow();
        SetFocus();
        subMenu_.reset();
    }
    if (item.subItems.empty())
        return;
    auto sub = std::make_unique<CUIMenu>();
    sub->closeCallback_ = closeCallback_;
    sub->defaultTarget_ = defaultTarget_;
    sub->parentMenu_ = m_hWnd;
    // These pointers are borrowed. subMenu_ is declared after ownedItems_, so it is destroyed
    // before the rows it shows.
    for (const auto& subItem : item.subItems)
        sub->items_.push_back(subItem.get());
    sub->widestLabel_ = item.subLabelWidth;
    sub->widestShortcut_ = item.subShortcutWidth;
    sub->totalHeight_ = item.subHeight;
    sub->textHeight_ = textHeight_;
    os::POINT corner{item.rect.right, item.rect.top};
    ClientToScreen(&corner);
    // Stored before Show, because OnKillFocus recognises the sub-menu through subMenu_ when the
    // focus moves there.
    subMenu_ = std::move(sub);
    subMenu_->Show(owner_, corner.x, corner.y);
}

void CUIMenu::OnKillFocus(os::HWND gaining)
{
    // The focus moving between a menu and its own sub-menu (a click on the
    // parent row, the sub-menu's first paint) keeps both open.
    const bool toSubMenu = subMenu_ && gaining == subMenu_->m_hWnd;
    // A top-level menu has a null parentMenu_. Without the test of gaining, a focus loss to no
    // window would match it and keep the menu open.
    const bool toParent = gaining && gaining == parentMenu_;
    if (toSubMenu || toParent || !closeOnFocusLoss_)
        return;
    // A loss before the first paint does not close the menu, nor does one after a click, which
    // runs the callback itself.
    if (laidOut_ && !executed_ && closeCallback_) {
        // The callback may delete this menu: nothing of it is touched after.
        const CloseCallback callback = closeCallback_;
        callback(owner_);
        return;
    }
    DefaultHandling();
}

void CUIMenu::OnLButtonUp(os::MouseFlags, os::POINT)
{
    if (!IsValidIndex(highlighted_)) {
        DefaultHandling();
        return;
    }
    const CUIMenuItem& item = *items_[highlighted_];
    // A click on a parent row sends no command and keeps the menu open.
    if (!item.subItems.empty())
        return;
    // An item with id 205 and execute offset 30 posts WM_USER + 30; with offset -1 it posts
    // WM_USER + 205. Posting queues the command, so it does not run inside this handler.
    const int offset = item.executeOffset > 0 ? item.executeOffset : item.id;
    // Receivers take the command from wParam alone.
    os::PostMessage(Receiver(item), os::WM_USER + os::UINT(offset), os::WPARAM(item.id), 0);
    // Set before the callback: closing the window there can take the focus away, and OnKillFocus
    // would then run the callback a second time.
    executed_ = 1;
    if (closeCallback_) {
        const CloseCallback callback = closeCallback_;
        callback(owner_);
    }
}

void CUIMenu::DescribeItems(os::ItemSink& sink) const
{
    // Skipped separators still count in i, because highlighted_ is an index into the full list.
    for (int i = 0; i < int(items_.size()); ++i) {
        const CUIMenuItem& item = *items_[i];
        if (item.IsSeparator())
            continue;
        // The check mark and the highlight are drawn on enabled rows only.
        sink.Item({.text = item.label,
                   .rect = item.rect,
                   .id = item.id,
                   .enabled = item.enabled != 0,
                   .checked = item.enabled && item.checkMark,
                   .selected = item.enabled && i == highlighted_});
    }
}
