/*
 * Keeps a strip of tabs in tabs_, draws those that fit and offers the whole set in a drop list
 * when some don't. active_ and anchor_ name the same tab, by pointer and by index, and have to
 * change together. A change of widths goes through RecomputeWidths and FitTabs, which mark tabs
 * hidden; the next Draw with layoutNeeded_ set stores the rectangles that mouse hits are tested
 * against. The parent hears through TabTitleNotice: wParam 0 before a tab closes, 1 when the
 * active tab may have changed.
 */
#include "uikit/docking/CUITabTitles.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>

namespace {

constexpr int kCloseBox = 16;
constexpr int kCloseInset = 8;
constexpr int kOverflowHeight = 25;
constexpr int kListPadding = 5;
constexpr int kItemPaddingX = 3;
constexpr int kItemPaddingY = 5;
constexpr int kDot = 2;
constexpr std::uint8_t kHoverAlpha = 200;
constexpr os::COLORREF kBottomLine = os::RGB(229, 229, 229);

}

CUITabTitles::CUITabTitles()
{
    backColour_ = kBack;
    text_ = L"我";
}

CUITabTitles::~CUITabTitles() = default;

bool CUITabTitles::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUITabTitles");
    activeFill_ = CreateSolidBrush(kActiveFill);
    hoverFill_ = std::make_unique<gfx::SolidBrush>(gfx::Color::FromColorRef(kActiveFill, kHoverAlpha));
    whiteBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    accentBrush_ = CreateSolidBrush(kAccent);
    whitePen_ = CreatePen(os::RGB(255, 255, 255), 1.0f);
    return created;
}

void CUITabTitles::AddTab(const std::wstring& title, const std::wstring& tip, int key, bool ensureVisible)
{
    auto tab = std::make_unique<Tab>();
    tab->title = title;
    tab->tip = tip;
    tab->key = key;
    os::SIZE size;
    if (UIToolkit().MeasureText(m_hWnd, title, textFont_.face, int(textFont_.size), &size, true, false))
        tab->textWidth = size.cx;
    tab->tabWidth = tab->textWidth + 2 * kTextPadding + kTabExtra;
    if (active_)
        active_->active = 0;
    tab->active = 1;
    // The Tab is held by unique_ptr, so this pointer stays valid when the vector moves its
    // elements.
    active_ = tab.get();
    total_ += tab->tabWidth;
    widest_ = std::max(widest_, tab->tabWidth);
    tabs_.insert(tabs_.begin(), std::move(tab));
    // The new tab goes in front and is active, so its index is 0; an old hovered_ index would now
    // name another tab.
    anchor_ = 0;
    hovered_ = -1;
    overflow_ = available_ < total_;
    layoutNeeded_ = 1;
    if (ensureVisible)
        FitTabs();
}

void CUITabTitles::SetTabTitle(Tab& tab, const std::wstring& title)
{
    tab.title = title;
    os::SIZE size;
    // If measuring fails, the width of the old title stays.
    if (UIToolkit().MeasureText(m_hWnd, title, textFont_.face, int(textFont_.size), &size, true, false))
        tab.textWidth = size.cx;
    tab.tabWidth = tab.textWidth + 2 * kTextPadding + kTabExtra;
    layoutNeeded_ = 1;
    RecomputeWidths();
    Redraw();
}

void CUITabTitles::SelectTab(int index)
{
    if (!GetTab(index))
        return;
    Activate(index);
    Redraw();
}

// index must be a valid one; redrawing and telling the parent are left to the caller.
void CUITabTitles::Activate(int index)
{
    if (active_)
        active_->active = 0;
    active_ = tabs_[index].get();
    active_->active = 1;
    anchor_ = index;
}

CUITabTitles::Tab* CUITabTitles::FindTab(int key) const
{
    for (const auto& tab : tabs_)
        if (tab->key == key)
            return tab.get();
    return nullptr;
}

void CUITabTitles::RemoveAllTabs()
{
    overflowList_.reset();
    tabs_.clear();
    active_ = nullptr;
    anchor_ = -1;
    hovered_ = -1;
    available_ = 0;
    total_ = 0;
    widest_ = 0;
    overflow_ = 0;
    Redraw();
}

void CUITabTitles::RemoveTab(int index)
{
    const bool wasActive = tabs_[index].get() == active_;
    tabs_.erase(tabs_.begin() + index);
    if (tabs_.empty()) {
        active_ = nullptr;
        anchor_ = -1;
        return;
    }
    if (wasActive) {
        // active_ points at the destroyed tab, and Activate would write through it.
        active_ = nullptr;
        // The left neighbour takes over: closing active tab 2 activates tab 1, closing active tab
        // 0 activates the tab that moved into its place.
        Activate(std::max(index - 1, 0));
    } else if (index < anchor_) {
        // Tabs right of the removed one move down by one: with anchor_ 3, removing tab 1 makes it
        // 2.
        --anchor_;
    }
}

// Runs after RemoveTab, so the notice carries the tab that is active now, or null when none is
// left. hovered_ is dropped because the indexes have shifted.
void CUITabTitles::FinishClose()
{
    os::SendMessage(parentHwnd_, ToolkitMsg::TabTitleNotice, 1, reinterpret_cast<os::LPARAM>(active_));
    hovered_ = -1;
    closeHovered_ = 0;
    layoutNeeded_ = 1;
    RecomputeWidths();
    Redraw();
}

// Closes without asking: the parent is told while the tab still exists, but closePermitted isn't
// looked at, as it is in OnLButtonUp.
void CUITabTitles::CloseTab(int index)
{
    Tab* tab = GetTab(index);
    if (!tab)
        return;
    os::SendMessage(parentHwnd_, ToolkitMsg::TabTitleNotice, 0, reinterpret_cast<os::LPARAM>(tab));
    RemoveTab(index);
    FinishClose();
}

// Sums the widths again and decides whether all tabs fit. When they do, it doesn't set
// layoutNeeded_, so callers set it first.
void CUITabTitles::RecomputeWidths()
{
    total_ = 0;
    widest_ = 0;
    for (const auto& tab : tabs_) {
        total_ += tab->tabWidth;
        widest_ = std::max(widest_, tab->tabWidth);
    }
    overflow_ = available_ < total_;
    if (!overflow_) {
        // Everything fits again: no tab stays hidden.
        for (const auto& tab : tabs_)
            tab->hidden = 0;
        return;
    }
    FitTabs();
}

// Fills the width from the active tab leftwards, then to its right, and hides the rest from the
// first tab that doesn't fit. With 300 available, widths 120, 100, 100 and anchor_ 1, the sums run
// 100, 220, 320, so tab 2 is hidden. The shown tabs are one unbroken run.
void CUITabTitles::FitTabs()
{
    if (!overflow_)
        return;
    if (available_ <= 0)
        available_ = clientWidth_ - padding_.left - padding_.right - kOverflowWidth;
    layoutNeeded_ = 1;
    std::vector<int> order;
    for (int i = anchor_; i >= 0; --i)
        order.push_back(i);
    for (int i = anchor_ + 1; i < Count(); ++i)
        order.push_back(i);
    int sum = 0;
    bool full = false;
    for (int index : order) {
        Tab& tab = *tabs_[index];
        if (!full) {
            sum += tab.tabWidth;
            full = sum > available_;
        }
        tab.hidden = full;
    }
}

void CUITabTitles::ChooseFromOverflowList(int key)
{
    for (int i = 0; i < Count(); ++i) {
        if (tabs_[i]->key != key || i == anchor_)
            continue;
        hovered_ = i;
        Activate(i);
        os::SendMessage(parentHwnd_, ToolkitMsg::TabTitleNotice, 1, reinterpret_cast<os::LPARAM>(active_));
        // A hidden choice is brought into view by fitting again around the new anchor_, so
        // Activate has to come first; a visible one stays where it is.
        if (tabs_[i]->hidden)
            FitTabs();
        break;
    }
    Redraw();
}

void CUITabTitles::ComputeMetrics()
{
    const int innerHeight = clientHeight_ - padding_.top - padding_.bottom;
    textTop_ = (innerHeight - textSize_.cy - stripPadding_.top - stripPadding_.bottom) / 2 + padding_.top
               + stripPadding_.top;
    closeTop_ = (innerHeight - kCloseBox) / 2 + padding_.top;
    const int top = padding_.top + (innerHeight - kOverflowHeight) / 2;
    const int left = clientWidth_ - padding_.right - kOverflowWidth;
    overflowRect_ = {left, top, left + kOverflowWidth, top + kOverflowHeight};
    // Three 2 pixel dots, 4 pixels apart, span 10 pixels: in the 25 pixel button they start 7
    // down.
    dotsTop_ = top + (kOverflowHeight - 10) / 2;
}

void CUITabTitles::Draw(gfx::Graphics* g)
{
    if (sized_)
        ComputeMetrics();
    const gfx::Pen line(gfx::Color::FromColorRef(kBottomLine), 1.0f);
    g->DrawLine(line, 0, float(clientHeight_ - 1), float(clientWidth_), float(clientHeight_ - 1));
    const gfx::Font font(textFont_.face, textFont_.size, gfx::FontStyleRegular);
    int x = padding_.left;
    for (int i = 0; i < Count(); ++i) {
        Tab& tab = *tabs_[i];
        if (tab.hidden)
            continue;
        DrawTab(g, tab, i, x, font);
        x += tab.tabWidth;
    }
    if (overflow_)
        DrawOverflowButton(g);
    layoutNeeded_ = 0;
}

// The shown tabs, each with its close box where one is drawn (the active
// and the hovered tab), then the overflow button.
void CUITabTitles::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    for (int i = 0; i < Count(); ++i) {
        const Tab& tab = *tabs_[i];
        if (tab.hidden)
            continue;
        sink.Item({.text = tab.title, .rect = tab.rect, .id = tab.key, .selected = tab.active != 0});
        if (tab.active || i == hovered_)
            sink.Item({.text = L"×", .rect = tab.closeRect, .level = 1, .selected = i == hovered_ && closeHovered_});
    }
    if (overflow_)
        sink.Item({.text = L"…", .rect = overflowRect_, .selected = overflowHovered_ != 0});
}

void CUITabTitles::DrawTab(gfx::Graphics* g, Tab& tab, int index, int x, const gfx::Font& font)
{
    // Just shown tabs come here, so a hidden tab keeps an old rectangle; hit tests must look at
    // hidden too.
    if (layoutNeeded_) {
        tab.rect = {x, padding_.top, x + tab.tabWidth, clientHeight_ - padding_.top - padding_.bottom};
        const int right = tab.rect.right;
        // With the tab's right side at 200 the box runs from 176 to 193, and the cross below from
        // 179 to 189.
        tab.closeRect = {right - kCloseInset - kCloseBox, closeTop_, right - kCloseInset + 1, closeTop_ + 17};
    }
    const bool hovered = index == hovered_;
    const gfx::SolidBrush* textBrush = textBrush_.get();
    if (tab.active || hovered) {
        const os::RECT& r = tab.rect;
        g->FillRectangle(tab.active ? *activeFill_ : *hoverFill_, float(r.left), float(r.top), float(r.Width()),
                         float(r.Height()));
        textBrush = whiteBrush_.get();
        const os::RECT& box = tab.closeRect;
        if (hovered && closeHovered_)
            g->FillRectangle(*accentBrush_, float(box.left), float(box.top), float(box.Width()), float(box.Height()));
        const float a = float(tab.rect.right - kCloseInset - kCloseBox);
        const float top = float(box.top);
        g->DrawLine(*whitePen_, a + 3, top + 3, a + 13, top + 13);
        g->DrawLine(*whitePen_, a + 13, top + 3, a + 3, top + 13);
    }
    if (textBrush)
        g->DrawString(tab.title, font,
                      {float(x + kTextPadding), float(textTop_), float(tab.textWidth + 10), float(textSize_.cy)},
                      gfx::StringFormat::GenericTypographic(), *textBrush);
}

void CUITabTitles::DrawOverflowButton(gfx::Graphics* g)
{
    const gfx::SolidBrush* dots = textBrush_.get();
    if (overflowHovered_) {
        const os::RECT& r = overflowRect_;
        g->FillRectangle(*activeFill_, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
        dots = whiteBrush_.get();
    }
    if (!dots)
        return;
    for (int i = 0; i < 3; ++i)
        g->FillRectangle(*dots, float(overflowRect_.left + 7), float(dotsTop_ + 4 * i), float(kDot), float(kDot));
}

void CUITabTitles::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    sized_ = 1;
    layoutNeeded_ = 1;
    // The overflow button's width is set aside even while it isn't shown, so its coming and going
    // doesn't change what fits.
    available_ = width - padding_.left - padding_.right - kOverflowWidth;
    RecomputeWidths();
}

int CUITabTitles::VisibleTabAt(os::POINT point) const
{
    for (int i = 0; i < Count(); ++i)
        if (!tabs_[i]->hidden && tabs_[i]->rect.Contains(point))
            return i;
    return -1;
}

void CUITabTitles::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    const int overflowHovered = overflow_ && overflowRect_.Contains(point);
    if (overflowHovered != overflowHovered_) {
        overflowHovered_ = overflowHovered;
        Redraw();
    }
    if (overflowHovered)
        return;
    // Still on the same tab: just the close box can change, so other moves inside it don't
    // repaint.
    if (Tab* tab = GetTab(hovered_); tab && !tab->hidden && tab->rect.Contains(point)) {
        const int onClose = tab->closeRect.Contains(point);
        if (onClose != closeHovered_) {
            closeHovered_ = onClose;
            Redraw();
        }
        return;
    }
    const int index = VisibleTabAt(point);
    if (index >= 0) {
        hovered_ = index;
        closeHovered_ = tabs_[index]->closeRect.Contains(point);
        Redraw();
        return;
    }
    if (hovered_ >= 0 || closeHovered_) {
        hovered_ = -1;
        closeHovered_ = 0;
        Redraw();
    }
}

void CUITabTitles::OnMouseLeave()
{
    closeHovered_ = 0;
    overflowHovered_ = 0;
    if (hovered_ >= 0) {
        hovered_ = -1;
        Redraw();
    }
}

void CUITabTitles::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // Tested first, because hovered_ can still name the last tab while the pointer is on the
    // button.
    if (overflow_ && overflowRect_.Contains(point)) {
        ShowOverflowList();
        DefaultHandling();
        return;
    }
    if (GetTab(hovered_) && !closeHovered_ && hovered_ != anchor_) {
        Activate(hovered_);
        Redraw();
        os::SendMessage(parentHwnd_, ToolkitMsg::TabTitleNotice, 1, reinterpret_cast<os::LPARAM>(active_));
    }
    DefaultHandling();
}

void CUITabTitles::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    Tab* tab = GetTab(hovered_);
    // The flags date from the last mouse move, so the release point is tested again.
    if (tab && closeHovered_ && tab->closeRect.Contains(point)) {
        // Permitted unless the parent clears it during the notice; the tab is read afterwards, so
        // the parent must not remove it itself.
        tab->closePermitted = 1;
        os::SendMessage(parentHwnd_, ToolkitMsg::TabTitleNotice, 0, reinterpret_cast<os::LPARAM>(tab));
        if (tab->closePermitted) {
            RemoveTab(hovered_);
            FinishClose();
        }
    }
    DefaultHandling();
}

void CUITabTitles::ShowOverflowList()
{
    // The old list goes before the options whose address it was given are cleared.
    overflowList_.reset();
    overflowOptions_.clear();
    // Lists the shown tabs too, in strip order; the key leads back to the tab, whatever its index
    // is by then.
    for (const auto& tab : tabs_) {
        CUIDropOption option;
        option.text = tab->title;
        option.value = tab->key;
        option.textWidth = tab->textWidth;
        overflowOptions_.push_back(std::move(option));
    }
    overflowList_ = std::make_unique<CUIDrop>();
    overflowList_->SetItems(&overflowOptions_);
    overflowList_->SetPadding(kListPadding, kListPadding, kListPadding, kListPadding);
    overflowList_->SetItemPadding(kItemPaddingX, kItemPaddingY, kItemPaddingX, kItemPaddingY);
    overflowList_->Show(this, widest_, textSize_.cy, overflowRect_.left, clientHeight_);
}

os::LRESULT CUITabTitles::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::PopupDone && overflowList_ && lParam == reinterpret_cast<os::LPARAM>(overflowList_.get())) {
        OnOverflowListDone(wParam);
        return 1;
    }
    return CUControls::OnUserMessage(message, wParam, lParam);
}

void CUITabTitles::OnOverflowListDone(os::WPARAM chosen)
{
    const CUIDropOption* option = chosen == 1 ? overflowList_->GetChosenItem() : nullptr;
    // Copied now, because the option may not outlive the list; afterwards option is just tested
    // for null.
    const int key = option ? option->value : 0;
    // The list must not report again while it goes.
    std::unique_ptr<CUIDrop> list = std::move(overflowList_);
    // With overflowList_ already empty, a PopupDone sent from here fails the test in
    // OnUserMessage. The list is gone before the parent hears of the new tab.
    list.reset();
    if (option)
        ChooseFromOverflowList(key);
    Redraw();
}
