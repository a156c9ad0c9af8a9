/*
 * Draws a strip of text tabs with a frame below it and switches the page windows that belong to
 * them. Draw computes the tab rectangles when the layout is dirty, and hit testing relies on them.
 * The active tab is held twice, as active_ and as the flag in the tab, and both must change
 * together. Hover is a separate index that affects only the colours. A click on another tab swaps
 * the pages, repaints the strip and then tells the parent.
 */
#include "uikit/controls/CUITabs.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr int kBarHeight = 3;

}

CUITabs::CUITabs() = default;

CUITabs::~CUITabs() = default;

bool CUITabs::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUITabs");
    // Draw dereferences font_ and framePen_ unchecked, so both must exist before the first paint.
    font_ = std::make_unique<gfx::Font>(textFont_.face, textFont_.size, gfx::FontStyleRegular);
    framePen_ = CreatePen(kFrame, 1);
    hoverBrush_ = CreateSolidBrush(kHover);
    activeBrush_ = CreateSolidBrush(kActive);
    return created;
}

// The first tab added becomes the active one, without a message to the parent.
void CUITabs::AddTab(const std::wstring& title, os::CWnd* page)
{
    auto tab = std::make_unique<Tab>();
    tab->title = title;
    tab->page = page;
    const std::wstring face = textFont_.face.empty() ? DefaultFace() : textFont_.face;
    UIToolkit().MeasureText(m_hWnd, title, face, int(textFont_.size), &tab->textSize, true, false);
    // Hide each new page first; only the page of the first tab is shown again below.
    if (page)
        page->ShowWindow(os::SW_HIDE);
    if (!active_) {
        tab->active = 1;
        active_ = tab.get();
        if (page)
            page->ShowWindow(os::SW_SHOW);
    }
    // Tabs are held by pointer, so active_ stays valid when the vector grows.
    tabs_.push_back(std::move(tab));
    SetLayoutDirty();
}

void CUITabs::Draw(gfx::Graphics* g)
{
    const int width = clientSize_.cx;
    const int height = clientSize_.cy;
    if (IsLayoutDirty()) {
        stripRect_ = {0, 0, width, kTabHeight};
        int x = 0;
        for (const auto& tab : tabs_) {
            // A title 45 wide gives a tab of 45 + 2 * 10 = 65, and the next tab starts at 65.
            tab->rect = {x, 0, x + tab->textSize.cx + 2 * kSpacing, kTabHeight};
            x = tab->rect.right;
        }
    }
    // The frame starts on the last row of the strip, 29, and ends on the last row of the control:
    // with height 200 the bottom line is at 29 + 170 = 199.
    g->DrawRectangle(*framePen_, 0, float(kTabHeight - 1), float(width - 1), float(height - kTabHeight));
    gfx::StringFormat format;
    format.SetAlignment(gfx::StringAlignment::Center);
    format.SetLineAlignment(gfx::StringAlignment::Center);
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    for (int i = 0; i < int(tabs_.size()); ++i) {
        const Tab& tab = *tabs_[i];
        const gfx::SolidBrush* brush = textBrush_.get();
        const gfx::SolidBrush* bar = nullptr;
        // Hover wins over active, so the active tab changes colour under the mouse too. Other tabs
        // get the plain text brush and no bar.
        if (i == hovered_)
            brush = bar = hoverBrush_.get();
        else if (tab.active)
            brush = bar = activeBrush_.get();
        const os::RECT& r = tab.rect;
        if (brush)
            g->DrawString(tab.title, *font_,
                          {float(r.left), float(r.top), float(r.Width()), float(r.Height())}, format, *brush);
        if (bar)
            g->FillRectangle(*bar, float(r.left), float(r.bottom - kBarHeight), float(r.Width()), float(kBarHeight));
    }
}

void CUITabs::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    for (const auto& tab : tabs_)
        sink.Item({.text = tab->title, .rect = tab->rect, .selected = tab->active != 0});
}

void CUITabs::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    SetLayoutDirty();
}

int CUITabs::TabAt(os::POINT point) const
{
    for (int i = 0; i < int(tabs_.size()); ++i)
        if (tabs_[i]->rect.Contains(point))
            return i;
    return -1;
}

void CUITabs::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    // Still over the same tab, so neither a search nor a repaint is needed. GetTab also covers
    // hovered_ being -1.
    if (GetTab(hovered_) && tabs_[hovered_]->rect.Contains(point))
        return;
    const int index = TabAt(point);
    if (index != hovered_) {
        hovered_ = index;
        RepaintStrip();
    }
}

// No further mouse move arrives once the pointer is outside, so the hover must be cleared here.
void CUITabs::OnMouseLeave()
{
    hovered_ = -1;
    RepaintStrip();
}

void CUITabs::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    const int index = TabAt(point);
    Tab* tab = GetTab(index);
    // A click on the active tab or beside the tabs changes nothing and sends no message.
    if (tab && tab != active_) {
        if (active_) {
            active_->active = 0;
            if (active_->page)
                active_->page->ShowWindow(os::SW_HIDE);
        }
        active_ = tab;
        tab->active = 1;
        if (tab->page)
            tab->page->ShowWindow(os::SW_SHOW);
        RepaintStrip();
        // SendMessage returns only after the parent has handled it, so pages and active_ are
        // switched beforehand. The Tab pointer in lParam stays owned by this control.
        os::SendMessage(parentHwnd_, ToolkitMsg::TabActivated, os::WPARAM(index), reinterpret_cast<os::LPARAM>(tab));
    }
    DefaultHandling();
}
