/*
 * Shows titled groups of pictures that fold, wrap to the width and scroll. Draw is also the layout
 * pass: when the dirty flags are set it stores the group and item rectangles that hit testing
 * later uses. These are in content coordinates, so a scroll needs no new layout and mouse points
 * have scrollY_ added instead. Changes to the groups or the size therefore mark the layout dirty
 * and ask for a repaint. Groups hold plain pointers to items they own, which the list must delete
 * itself.
 */
#include "uikit/controls/CUIImageDropList.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>

namespace {

// Centres the triangle in the header. Its corners in Draw are written out as 8 and 4, so change
// them together.
constexpr int kTriangle = 8;
constexpr int kTitleGap = 13;
constexpr int kTextExtra = 10;

}

CUIImageDropList::CUIImageDropList() = default;

// A group's destructor frees only the pointer list, so the items have to be deleted here.
CUIImageDropList::~CUIImageDropList()
{
    for (const auto& group : groups_)
        for (CUIImageDropItem* item : group->items)
            delete item;
}

bool CUIImageDropList::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    CUControls::Create(parent, rect, id, L"CUIImageDropList");
    CreateResources();
    scrollBars_.Attach(this, 1);
    return true;
}

void CUIImageDropList::CreateResources()
{
    darkBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
    whiteBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    framePen_ = CreatePen(0xEBEBEB, 1.0f);
    hoverPen_ = CreatePen(os::RGB(238, 83, 21), 1.0f);
}

void CUIImageDropList::AddGroup(const std::wstring& title, int groupId)
{
    auto group = std::make_unique<ImageDropGroup>();
    group->title = title;
    group->groupId = groupId;
    // The map only borrows the group. The pointer stays good when groups_ grows, because the group
    // itself does not move. A second group with the same id takes over the lookup, so later items
    // go to it.
    groupsById_[groupId] = group.get();
    groups_.push_back(std::move(group));
}

ImageDropGroup* CUIImageDropList::FindGroup(int groupId) const
{
    auto found = groupsById_.find(groupId);
    return found == groupsById_.end() ? nullptr : found->second;
}

// Takes ownership in either case, so the caller must not use the item after passing an unknown
// group id. The item gets its rectangle only from a Draw that runs with itemsDirty_ set.
void CUIImageDropList::AddItem(int groupId, CUIImageDropItem* item)
{
    ImageDropGroup* group = FindGroup(groupId);
    if (!group) {
        // An item of an unknown group is not listed; it still goes.
        delete item;
        return;
    }
    item->groupId = groupId;
    group->items.push_back(item);
}

// Frees the group but not its items, so it must be empty by now. The id is read for the map before
// the group is destroyed.
void CUIImageDropList::DeleteGroup(ImageDropGroup* group)
{
    groupsById_.erase(group->groupId);
    std::erase_if(groups_, [group](const auto& owned) { return owned.get() == group; });
}

void CUIImageDropList::RemoveItem(CUIImageDropItem* item)
{
    if (ImageDropGroup* group = FindGroup(item->groupId)) {
        std::erase(group->items, item);
        // hover_ must not outlive the item, as later mouse moves write through it. pressed_ is
        // cleared by ResetLayout below, before it repaints.
        if (hover_ == item)
            hover_ = nullptr;
        delete item;
        if (group->items.empty())
            DeleteGroup(group);
    }
    ResetLayout(true);
}

void CUIImageDropList::DeleteAll(bool redraw)
{
    // Items go before the groups, which hold the only pointers to them.
    for (const auto& group : groups_)
        for (CUIImageDropItem* item : group->items)
            delete item;
    groups_.clear();
    groupsById_.clear();
    hover_ = nullptr;
    ResetLayout(redraw);
}

void CUIImageDropList::ResetLayout(bool redraw)
{
    pressed_ = nullptr;
    SetLayoutDirty();
    itemsDirty_ = 1;
    if (!redraw || !m_hWnd)
        return;
    // The first paint runs at once and does the layout, but it can change the scroll bars after
    // the cells are drawn. The second Invalidate asks for a paint with the settled position.
    Invalidate(false);
    UpdateWindow();
    Invalidate(false);
}

// The title line lies under the picture. A 60 by 40 picture with padding 4 on each side and text
// 14 high gives a cell 68 wide and 40 + 8 + 14 + 10 = 72 high.
void CUIImageDropList::Measure()
{
    textHeight_ = UIToolkit().GetResourceManager().GetDefaultFontHeight(m_hWnd);
    cellWidth_ = picture_.cx + itemPadding_.left + itemPadding_.right;
    cellHeight_ = picture_.cy + itemPadding_.top + itemPadding_.bottom + textHeight_ + kTextExtra;
    headerHeight_ = textSize_.cy + kTextExtra;
}

void CUIImageDropList::Draw(gfx::Graphics* g)
{
    const bool dirty = IsLayoutDirty();
    if (dirty)
        Measure();
    scrollBars_.GetPositions(&scrollY_, &scrollX_);
    const int width = clientSize_.cx;
    const int right = width - padding_.right;
    // y is a window position from here on; adding scrollY_ turns it into the content position kept
    // in the rectangles.
    int y = padding_.top - scrollY_;
    const gfx::Font titleFont(textFont_.face.empty() ? DefaultFace() : textFont_.face, textFont_.size);
    // Items fall back to the title's face, size and brush where no value font or brush is set.
    const std::wstring valueFace = valueFont_ ? valueFont_->face : titleFont.Face();
    const gfx::Font itemFont(valueFace.empty() ? DefaultFace() : valueFace, valueFont_ ? valueFont_->size : textFont_.size);
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    const gfx::SolidBrush& itemBrush = valueTextBrush_ ? *valueTextBrush_ : *textBrush_;
    const gfx::SmoothingMode before = g->GetSmoothingMode();
    for (const auto& group : groups_) {
        if (dirty)
            group->rect = {padding_.left, y + scrollY_, right, y + scrollY_ + headerHeight_};
        const float tx = float(padding_.left);
        const float ty = float(y + (headerHeight_ - kTriangle) / 2);
        gfx::PointF corners[3];
        if (group->collapsed)
            corners[0] = {tx, ty}, corners[1] = {tx + 8, ty}, corners[2] = {tx + 4, ty + 8};
        else
            corners[0] = {tx, ty}, corners[1] = {tx + 8, ty + 4}, corners[2] = {tx, ty + 8};
        // Only the triangle is smoothed; the former mode is put back before text and frames are
        // drawn.
        g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
        g->FillPolygon(*textBrush_, corners, 3);
        g->SetSmoothingMode(before);
        g->DrawString(group->title, titleFont,
                      {float(padding_.left + kTitleGap), float(y + 5), float(std::max(0, right - padding_.left)),
                       float(textSize_.cy + 2)},
                      format, *textBrush_);
        y += headerHeight_;
        if (group->collapsed)
            continue;
        int x = padding_.left;
        for (CUIImageDropItem* item : group->items) {
            // The second condition keeps one cell in each row even if the control is narrower than
            // a cell, where wrapping would only add empty rows. With padding 10, right 210 and
            // cells 68 wide, cells stand at 10 and 78; the third would end at 214 and wraps.
            if (x + cellWidth_ > right && x > padding_.left) {
                x = padding_.left;
                y += cellHeight_;
            }
            if (itemsDirty_)
                item->rect = {x, y + scrollY_, x + cellWidth_, y + scrollY_ + cellHeight_};
            if (item->image)
                g->DrawImage(*item->image, float(x + itemPadding_.left + item->offset.x),
                             float(y + itemPadding_.top + item->offset.y));
            g->DrawString(item->title, itemFont,
                          {float(x + itemPadding_.left), float(y + itemPadding_.top + picture_.cy),
                           float(picture_.cx), float(textHeight_)},
                          format, itemBrush);
            if (item->hover)
                g->DrawRectangle(*hoverPen_, float(x + 1), float(y + 1), float(cellWidth_ - 3), float(cellHeight_ - 3));
            else
                g->DrawRectangle(*framePen_, float(x), float(y), float(cellWidth_ - 1), float(cellHeight_ - 1));
            x += cellWidth_;
        }
        // Closes the last row, which the wrap above does not count. An open group without items
        // takes up one row as well.
        y += cellHeight_;
    }
    const int contentHeight = y + padding_.bottom + scrollY_;
    if (dirty) {
        // After folding or removal the content may fit again, and a leftover offset would keep its
        // top out of view.
        if (scrollY_ > 0 && contentHeight <= clientSize_.cy)
            scrollBars_.SetPositions(scrollX_, 0);
        scrollBars_.Update(width, contentHeight);
    }
    // Items in folded groups were skipped and keep old rectangles. That does no harm, as ItemAt
    // passes over such groups and unfolding sets the flag again.
    itemsDirty_ = 0;
}

void CUIImageDropList::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    scrollBars_.SetViewSize({width, height});
    // The width decides where rows wrap, so a new size makes every stored rectangle out of date.
    SetLayoutDirty();
    itemsDirty_ = 1;
    Invalidate(false);
}

void CUIImageDropList::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    CUIImageDropItem* found = ItemAt(point);
    if (found == hover_)
        return;
    // Draw looks at the item's own flag and not at hover_, so both change together and the old
    // item is reset first.
    if (hover_)
        hover_->hover = 0;
    hover_ = found;
    if (hover_)
        hover_->hover = 1;
    Invalidate(false);
}

CUIImageDropItem* CUIImageDropList::ItemAt(os::POINT point) const
{
    const os::POINT content{point.x, point.y + scrollY_};
    for (const auto& group : groups_) {
        if (group->collapsed)
            continue;
        for (CUIImageDropItem* item : group->items)
            if (item->rect.Contains(content))
                return item;
    }
    return nullptr;
}

void CUIImageDropList::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    // Gives the sink window positions, the reverse of the shift in ItemAt.
    const auto shown = [this](const os::RECT& rect) {
        return os::RECT{rect.left, rect.top - scrollY_, rect.right, rect.bottom - scrollY_};
    };
    for (const auto& group : groups_) {
        sink.Item({.text = group->title, .rect = shown(group->rect), .id = group->groupId,
                   .checked = group->collapsed == 0});
        if (group->collapsed)
            continue;
        for (const CUIImageDropItem* item : group->items)
            sink.Item({.text = item->title, .rect = shown(item->rect), .level = 1, .selected = item == hover_});
    }
}

void CUIImageDropList::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    // The item under the press, whether or not a move was seen over it.
    if (CUIImageDropItem* item = ItemAt(point)) {
        // Stored before the parent is told, because its handler may remove the item; ResetLayout
        // then clears pressed_, and the item is not used again here.
        pressed_ = item;
        if (parentHwnd_)
            os::SendMessage(parentHwnd_, kItemPressed, reinterpret_cast<os::WPARAM>(item),
                            reinterpret_cast<os::LPARAM>(this));
    }
    DefaultHandling();
}

void CUIImageDropList::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    // A release folds or unfolds a group only when no item is under the pointer.
    if (!hover_) {
        const os::POINT content{point.x, point.y + scrollY_};
        for (const auto& group : groups_) {
            if (group->rect.Contains(content)) {
                group->collapsed = group->collapsed ? 0 : 1;
                SetLayoutDirty();
                itemsDirty_ = 1;
                Invalidate(false);
                // Painting at once renews the rectangles, so the next click is tested against the
                // new layout.
                UpdateWindow();
                break;
            }
        }
    }
    DefaultHandling();
}

os::LRESULT CUIImageDropList::OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen)
{
    scrollBars_.Wheel(delta);
    return DefaultHandling();
}

void CUIImageDropList::OnDestroy()
{
    scrollBars_.DestroyBars();
    DefaultHandling();
}

os::LRESULT CUIImageDropList::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::ScrollPosition:
        // 1 stands for the vertical bar. The offset is taken over at once, so hit tests are right
        // even before the next Draw reads it from the bars.
        if (wParam == 1)
            scrollY_ = int(lParam);
        else
            scrollX_ = int(lParam);
        return 0;
    case ToolkitMsg::AttachWindow:
        if (parentHwnd_)
            os::PostMessage(parentHwnd_, message, 0, lParam);
        return 0;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
