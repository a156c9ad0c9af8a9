/*
 * Keeps a forest of TreeItem nodes and paints, scrolls and selects its rows. Adding an item gives
 * it a provisional size through Measure and Lay; a paint then measures the rows in view and, while
 * the layout is dirty, stores the rectangles that hit testing, scrolling into view and
 * DescribeItems rely on. Mouse and keyboard input changes the selection or the open state, asks
 * for a repaint and tells the parent window. Raw item pointers also sit in the selection, the
 * pending toggles and widest_, so a deleted item has to leave these first. A change that moves
 * rows must mark the layout dirty, or the stored rectangles no longer match the picture.
 */
#include "uikit/controls/CUITreeCtrl.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/FocusRing.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <utility>

namespace {

// One level adds 22 to the indent, while DrawList moves the text by 14 + 1 + 5 = 20, icons aside.
// The indent serves the content width; DrawList places rows by its own running x.
constexpr int kIndentStep = 22;
constexpr int kExpanderWidth = 14;
constexpr int kTextGap = 5;
constexpr int kScrollWidthExtra = 10;
constexpr os::COLORREF kDark = os::RGB(57, 57, 57);
constexpr os::COLORREF kWhite = os::RGB(255, 255, 255);
constexpr os::COLORREF kGuide = os::RGB(182, 182, 182);
// Rows not yet shown take the height of this text.
const wchar_t kLineSample[] = L"我";

void CollectSubtree(TreeItem* item, std::vector<TreeItem*>* out)
{
    out->push_back(item);
    for (TreeItem* child : item->children)
        CollectSubtree(child, out);
}

// Walks up the parent chain, so root counts as part of its own subtree and a null item gives
// false. The items on the way up must still be alive.
bool IsInSubtree(const TreeItem* item, const TreeItem* root)
{
    for (const TreeItem* at = item; at; at = at->parent)
        if (at == root)
            return true;
    return false;
}

}

CUITreeCtrl::CUITreeCtrl()
{
    textFont_.colour = kDark;
    textFont_.size = 12;
}

// The tree owns the items handed to it, so a caller must not delete one that is still linked in.
CUITreeCtrl::~CUITreeCtrl()
{
    for (TreeItem* root : roots_)
        delete root;
    roots_.clear();
}

bool CUITreeCtrl::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    CUControls::Create(parent, rect, id, L"CUITreeCtrl");
    CreateResources();
    scrollBars_.Attach(this, 0);
    return true;
}

void CUITreeCtrl::CreateResources()
{
    darkPen_ = CreatePen(kDark, 1.0f);
    whitePen_ = CreatePen(kWhite, 1.0f);
    guidePen_ = CreatePen(kGuide, 1.0f);
    darkBrush_ = CreateSolidBrush(kDark);
    whiteBrush_ = CreateSolidBrush(kWhite);
    selectedTextBrush_ = CreateSolidBrush(kWhite);
    selectedRowBrush_ = CreateSolidBrush(kDark);
}

// Only the pointer is kept, so the bitmap must outlive its use here. Set the strip before adding
// items: ComputeIndent adds the icon width once and keeps the result, so items laid earlier would
// have a content width that leaves the icons out.
void CUITreeCtrl::SetIconStrip(const gfx::Bitmap* strip, int iconWidth, int iconHeight, int sourceY)
{
    strip_ = strip;
    iconWidth_ = iconWidth;
    iconHeight_ = iconHeight;
    iconY_ = sourceY;
}

// A page of thousands of elements opens with a few dozen rows in view:
// measuring every text up front cost most of the pane's part of the open.
void CUITreeCtrl::Measure(TreeItem* item)
{
    item->textMeasured = 0;
    item->textSize = {0, LineHeight()};
}

std::wstring CUITreeCtrl::MeasureFace() const
{
    return UIToolkit().defaultFontName.empty() ? DefaultFace() : UIToolkit().defaultFontName;
}

// The height is cached for the face it was measured in and measured again when the face changes.
// If measuring fails, the previous value is returned, which is 0 before the first success.
int CUITreeCtrl::LineHeight()
{
    const std::wstring face = MeasureFace();
    if (lineHeight_ > 0 && face == lineHeightFace_)
        return lineHeight_;
    os::SIZE size;
    if (UIToolkit().MeasureText(nullptr, kLineSample, face, int(textFont_.size), &size, true, false)) {
        lineHeight_ = size.cy;
        lineHeightFace_ = face;
    }
    return lineHeight_;
}

void CUITreeCtrl::MeasureShown(TreeItem* item)
{
    if (item->textMeasured)
        return;
    // On failure the item stays unmeasured and keeps its provisional size, so the next paint that
    // shows it tries again.
    os::SIZE size;
    if (!UIToolkit().MeasureText(nullptr, item->text, MeasureFace(), int(textFont_.size), &size, true, false))
        return;
    item->textSize = size;
    item->textMeasured = 1;
    // A negative indent means the item was never laid, so there is no right edge to work out yet.
    if (item->indent < 0)
        return;
    item->rightEdge = item->indent + size.cx + padding_.right;
    // The width can only grow here, in the middle of a paint. The flag makes Draw update the
    // scroll bars once the whole list is done.
    if (item->rightEdge > contentWidth_) {
        contentWidth_ = item->rightEdge;
        widest_ = item;
        contentWidened_ = true;
    }
}

// The indent is worked out once and builds on the parent's, which is computed first if needed.
// With icons 16 wide a root gets 22 + 16 = 38 and its child 38 + 22 + 16 = 76; two extra icons
// would add another 32. The parent pointer must therefore be set before the item is laid.
void CUITreeCtrl::ComputeIndent(TreeItem* item)
{
    if (item->indent >= 0)
        return;
    int indent = treePadding_.left;
    if (item->parent) {
        ComputeIndent(item->parent);
        indent = item->parent->indent;
    }
    indent += kIndentStep;
    if (strip_) {
        indent += iconWidth_;
        if (item->extraIcons)
            indent += iconWidth_ * int(item->extraIcons->size());
    }
    item->indent = indent;
}

void CUITreeCtrl::Lay(TreeItem* item)
{
    item->self = item;
    ComputeIndent(item);
    item->rightEdge = item->indent + item->textSize.cx + padding_.right;
    // The first item laid sets the row height for the whole tree: a line of 16 gives 16 + 5 + 5 =
    // 26. Draw replaces it with the measured height of the first root when the layout is dirty.
    if (rowHeight_ <= 0)
        rowHeight_ = item->textSize.cy + treePadding_.top + treePadding_.bottom;
}

// Adds the item and its whole subtree, open or closed, to the running content size. Each call adds
// again; RefreshLayout(true) replaces the totals with those of the visible rows.
void CUITreeCtrl::LayoutItem(TreeItem* item, bool redraw)
{
    if (item->rightEdge < 1)
        Lay(item);
    if (item->rightEdge > contentWidth_) {
        contentWidth_ = item->rightEdge;
        widest_ = item;
    }
    contentHeight_ += rowHeight_;
    for (TreeItem* child : item->children)
        LayoutItem(child, false);
    if (redraw)
        Invalidate();
}

void CUITreeCtrl::AddItem(TreeItem* item, bool redraw)
{
    Measure(item);
    Lay(item);
    roots_.push_back(item);
    if (redraw)
        Redraw();
}

// With a null parent nothing happens and the child stays with the caller. Otherwise the tree takes
// it over, and its parent is set before Lay because the indent depends on it.
void CUITreeCtrl::AddChildItem(TreeItem* parent, TreeItem* child, bool redraw)
{
    if (!parent)
        return;
    child->parent = parent;
    Measure(child);
    Lay(child);
    parent->children.push_back(child);
    if (redraw)
        Redraw();
}

void CUITreeCtrl::InsertItemNear(TreeItem* item, TreeItem* sibling, bool after, bool redraw)
{
    if (!sibling) {
        roots_.push_back(item);
        Invalidate();
        return;
    }
    item->parent = sibling->parent;
    Measure(item);
    Lay(item);
    std::vector<TreeItem*>& siblings = SiblingsOf(sibling->parent);
    auto at = std::find(siblings.begin(), siblings.end(), sibling);
    // Stepping past the end iterator is undefined, hence the check. If the sibling is not in the
    // list, the item goes to the end.
    if (at != siblings.end() && after)
        ++at;
    siblings.insert(at, item);
    if (redraw)
        Invalidate();
}

void CUITreeCtrl::InsertItemAt(int index, TreeItem* item, TreeItem* parent)
{
    item->parent = parent;
    Measure(item);
    Lay(item);
    std::vector<TreeItem*>& siblings = SiblingsOf(parent);
    // A negative index inserts at the front and one that is too large appends: 9 among 3 siblings
    // becomes 3. Nothing is redrawn here, so the caller has to ask for it.
    const std::size_t at = std::min<std::size_t>(std::size_t(std::max(index, 0)), siblings.size());
    siblings.insert(siblings.begin() + std::ptrdiff_t(at), item);
}

void CUITreeCtrl::SetItemText(TreeItem* item, const std::wstring& text)
{
    if (!item)
        return;
    item->text = text;
    // Drops the measured width, so the next paint that shows the row measures the new text.
    Measure(item);
    Redraw();
}

void CUITreeCtrl::RemeasureItem(TreeItem* item, bool redraw)
{
    Measure(item);
    if (redraw)
        Redraw();
}

// An item already selected is taken out and appended again, so the selection holds no duplicates
// and its order is that of the latest selecting. GetFirstSelectedItem thus returns the one
// selected longest ago.
void CUITreeCtrl::SelectItem(TreeItem* item, bool redraw)
{
    if (item->selected)
        Deselect(item);
    item->selected = 1;
    selection_.push_back(item);
    if (redraw)
        Invalidate();
}

void CUITreeCtrl::Deselect(TreeItem* item)
{
    item->selected = 0;
    std::erase(selection_, item);
}

void CUITreeCtrl::ClearSelection()
{
    for (TreeItem* item : selection_)
        item->selected = 0;
    selection_.clear();
}

// The selected flags stay set, unlike in Deselect, because the callers of Forget delete these
// items right afterwards.
void CUITreeCtrl::DeselectSubtree(const TreeItem* item)
{
    std::erase_if(selection_, [item](TreeItem* selected) { return IsInSubtree(selected, item); });
}

// Has to run before the delete, since IsInSubtree follows the parent pointers of the items it
// tests. A toggle message already posted for a removed entry finds no serial later and is dropped.
void CUITreeCtrl::Forget(const TreeItem* item)
{
    DeselectSubtree(item);
    std::erase_if(pendingToggles_, [item](const PendingToggle& p) { return IsInSubtree(p.item, item); });
    if (widest_ && IsInSubtree(widest_, item))
        widest_ = nullptr;
}

void CUITreeCtrl::DeleteItem(TreeItem* item, bool redraw)
{
    // The item is unlinked first, while its parent pointer can still be read.
    std::erase(SiblingsOf(item->parent), item);
    Forget(item);
    delete item;
    if (redraw)
        Redraw();
}

void CUITreeCtrl::DeleteChildItems(TreeItem* item, bool redraw)
{
    // The pointers leave the vector together after the loop, because erasing them one by one would
    // disturb the iteration.
    for (TreeItem* child : item->children) {
        Forget(child);
        delete child;
    }
    item->children.clear();
    if (redraw)
        Redraw();
}

// Clears the selection and the pending toggles wholesale instead of calling Forget for each item.
// The serial counter runs on, so a toggle message still in the queue cannot match an entry made
// later.
void CUITreeCtrl::DeleteAllItems()
{
    contentHeight_ = 0;
    widest_ = nullptr;
    SetLayoutDirty();
    for (TreeItem* root : roots_)
        delete root;
    roots_.clear();
    selection_.clear();
    pendingToggles_.clear();
    scrollBars_.SetPositions(0, 0);
}

// Sorts one level only, the roots when parent is null. Items equal in both key and text may end up
// in any order, as std::sort is not stable, and no repaint is requested.
void CUITreeCtrl::SortItems(TreeItem* parent)
{
    std::vector<TreeItem*>& items = SiblingsOf(parent);
    std::sort(items.begin(), items.end(), [](const TreeItem* a, const TreeItem* b) {
        if (a->sortKey != b->sortKey)
            return a->sortKey < b->sortKey;
        return a->text < b->text;
    });
}

void CUITreeCtrl::RefreshLayout(bool recompute)
{
    SetLayoutDirty();
    UpdateScrollBars(recompute);
    Invalidate();
}

void CUITreeCtrl::Redraw()
{
    SetLayoutDirty();
    Invalidate();
}

os::POINT CUITreeCtrl::GetScrollPosition() const
{
    int vertical = 0;
    int horizontal = 0;
    // GetPositions takes the vertical position first, while SetPositions takes the horizontal one
    // first. Swapping them compiles without complaint, as both are ints.
    scrollBars_.GetPositions(&vertical, &horizontal);
    return {horizontal, vertical};
}

void CUITreeCtrl::SetScrollPosition(int horizontal, int vertical)
{
    scrollBars_.SetPositions(horizontal, vertical);
    Invalidate();
}

// Adds to the values passed in rather than starting from zero, which lets Toggle add only the
// newly opened rows. Three roots, one of them open with two children, make 5 rows, or 130 pixels
// at a row height of 26.
void CUITreeCtrl::AddVisible(const std::vector<TreeItem*>& items, int* width, int* height) const
{
    for (const TreeItem* item : items) {
        *width = std::max(*width, item->rightEdge);
        *height += rowHeight_;
        if (item->expanded)
            AddVisible(item->children, width, height);
    }
}

// With recompute the totals are rebuilt from the visible rows; without it the running totals are
// used as they stand. Before the toolkit is ready neither happens.
void CUITreeCtrl::UpdateScrollBars(bool recompute)
{
    if (!UIToolkit().ready)
        return;
    if (recompute) {
        contentWidth_ = 0;
        contentHeight_ = 0;
        AddVisible(roots_, &contentWidth_, &contentHeight_);
    }
    scrollBars_.Update(contentWidth_ + kScrollWidthExtra, contentHeight_);
}

void CUITreeCtrl::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    scrollBars_.SetViewSize({width, height});
    SetLayoutDirty();
    UpdateScrollBars(false);
}

// Has to give the same width as DrawIcons, because DrawList uses it for rows out of view, whose
// children may be in view. With icons 16 wide and two extras it is 16 + 1 + 32 = 49; without an
// icon it is 1.
int CUITreeCtrl::IconSpace(const TreeItem& item) const
{
    const int column = item.selected ? item.selectedIcon : item.icon;
    if (!strip_ || column < 0)
        return 1;
    const int extras = item.extraIcons ? int(item.extraIcons->size()) : 0;
    return iconWidth_ + 1 + iconWidth_ * extras;
}

void CUITreeCtrl::Draw(gfx::Graphics* g)
{
    const bool dirty = IsLayoutDirty();
    // The first root is measured for real before any row is placed, since the row rectangles and
    // the visibility test use this height.
    if (dirty && !roots_.empty()) {
        MeasureShown(roots_.front());
        rowHeight_ = roots_.front()->textSize.cy + treePadding_.top + treePadding_.bottom;
    }
    scrollBars_.GetPositions(&scrollY_, &scrollX_);
    int y = padding_.top;
    const gfx::SmoothingMode before = g->GetSmoothingMode();
    const gfx::Font font(textFont_.face.empty() ? DefaultFace() : textFont_.face, textFont_.size);
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    // Both pointers refer to locals of this call, so they are valid only during DrawList and are
    // cleared right after it.
    font_ = &font;
    format_ = &format;
    DrawList(g, roots_, padding_.left, &y, nullptr);
    font_ = nullptr;
    format_ = nullptr;
    g->SetSmoothingMode(before);
    // MeasureShown may have found wider texts during DrawList. Reading the flag also resets it, so
    // the scroll bars are updated once per widening.
    if (std::exchange(contentWidened_, false))
        UpdateScrollBars(false);
    // The selected row shows where the keys act; the frame shows the focus
    // even while no row is selected.
    if (os::GetFocus() == m_hWnd)
        focusring::Draw(*g, GetClientRect());
}

// Draws one level and recurses into open rows. x and *y are content coordinates, and *y runs on
// through the recursion, so it ends below the last descendant. A row counts as visible if any part
// of it shows: scrolled to 100 with rows of 26, one at 78 still shows 4 pixels and one at 74 none.
void CUITreeCtrl::DrawList(gfx::Graphics* g, const std::vector<TreeItem*>& items, int x, int* y,
                           const TreeItem* parent)
{
    const bool dirty = IsLayoutDirty();
    const int firstY = *y;
    const int clientWidth = clientSize_.cx;
    for (TreeItem* item : items) {
        // Rows outside the view are only measured, never drawn.
        const bool visible = *y - scrollY_ + rowHeight_ > 0 && *y - scrollY_ < clientSize_.cy;
        // Row and expander rectangles are renewed only in a dirty paint, but for rows out of view
        // too, as ScrollIntoView needs them there. Their y is in content coordinates and does not
        // change with scrolling.
        if (dirty)
            item->rowRect = {padding_.left, *y, clientWidth, *y + rowHeight_};
        // Already has the horizontal scroll taken off, hence renewed in every paint. DescribeList
        // takes the 3 off again to find where the row starts.
        item->guideX = x - scrollX_ + 3;
        // Moved left by the scroll offset and widened by the same amount, so the bar still reaches
        // the right edge: scrolled by 30 in a client 200 wide without padding, it starts at -30
        // and is 230 wide.
        if (visible && item->selected)
            g->FillRectangle(*selectedRowBrush_, float(item->rowRect.left - scrollX_), float(*y - scrollY_),
                             float(item->rowRect.Width() + scrollX_), float(item->rowRect.Height()));
        if (dirty && !item->children.empty())
            item->expanderRect = {x - scrollX_, *y, x - scrollX_ + kExpanderWidth, *y + rowHeight_};
        if (visible) {
            // Must come before the text is drawn, which uses the measured size for its rectangle.
            MeasureShown(item);
            DrawExpander(g, *item, x, *y);
        }
        const int iconSpace = visible ? DrawIcons(g, *item, x + kExpanderWidth, *y) : IconSpace(*item);
        // Also the x where the children start, so they line up under the parent's text. With an
        // icon 16 wide a row at 0 has its text at 14 + 17 + 5 = 36.
        const int textX = x + kExpanderWidth + iconSpace + kTextGap;
        if (visible) {
            g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
            g->DrawString(item->text, *font_,
                          {float(textX - scrollX_), float(*y + treePadding_.top - scrollY_),
                           float(item->textSize.cx + scrollX_), float(item->textSize.cy)},
                          *format_, item->selected ? *selectedTextBrush_ : *textBrush_);
        }
        *y += treePadding_.top + treePadding_.bottom + item->textSize.cy;
        if (item->expanded && !item->children.empty())
            DrawList(g, item->children, textX, y, item);
    }
    // Runs from the top of the first child to the bottom of the last open descendant, which is
    // known only after the loop. The parent's guideX was set before this call.
    if (parent && parent->selected && !items.empty())
        g->DrawLine(*guidePen_, float(parent->guideX), float(firstY - scrollY_), float(parent->guideX),
                    float(*y - scrollY_));
}

void CUITreeCtrl::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    DescribeList(sink, roots_, 0);
}

// Each row as its text is drawn, right of its expander and icons, where the
// last paint put it.
void CUITreeCtrl::DescribeList(os::ItemSink& sink, const std::vector<TreeItem*>& items, int level) const
{
    for (const TreeItem* item : items) {
        // Repeats the sum DrawList uses for textX, starting from guideX, so a change to one has to
        // be made in the other.
        const int textLeft = item->guideX - 3 + kExpanderWidth + IconSpace(*item) + kTextGap;
        const int top = item->rowRect.top - scrollY_;
        sink.Item({.text = item->text,
                   .rect = {textLeft, top, textLeft + item->textSize.cx, top + item->rowRect.Height()},
                   .level = level,
                   .checked = item->expanded && !item->children.empty(),
                   .selected = item->selected != 0});
        if (item->expanded)
            DescribeList(sink, item->children, level + 1);
    }
}

// The marker is centred in the row height. For a row of 26 the open one is a filled triangle from
// 9 to 17 below the top, the closed one an outline from 8 to 18 with its tip at 13.
void CUITreeCtrl::DrawExpander(gfx::Graphics* g, TreeItem& item, int x, int y)
{
    if (item.children.empty())
        return;
    const int left = x - scrollX_;
    const int top = y - scrollY_;
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    const float l = float(left);
    const float t = float(top);
    if (item.expanded) {
        const float d = float((rowHeight_ - 8) / 2);
        const gfx::PointF corners[3] = {{l + 11, t + d}, {l + 11, t + d + 8}, {l + 3, t + d + 8}};
        g->FillPolygon(item.selected ? *whiteBrush_ : *darkBrush_, corners, 3);
    } else {
        const float d = float((rowHeight_ - 10) / 2);
        const gfx::PointF corners[3] = {{l + 3, t + d}, {l + 10, t + float(rowHeight_ / 2)}, {l + 3, t + d + 10}};
        g->DrawPolygon(item.selected ? *whitePen_ : *darkPen_, corners, 3);
    }
}

int CUITreeCtrl::DrawIcons(gfx::Graphics* g, const TreeItem& item, int x, int y)
{
    const int column = item.selected ? item.selectedIcon : item.icon;
    if (!strip_ || column < 0)
        return 1;
    // Centres the icon in the row: (26 - 16) / 2 = 5 pixels down for an icon 16 high.
    const int v = (rowHeight_ - iconHeight_) / 2;
    // The column picks the source x, so column 3 at a width of 16 starts at 48. A negative column
    // draws nothing, but its place stays empty because the caller moves on regardless.
    auto cell = [&](int at, int col) {
        if (col >= 0)
            g->DrawImage(*strip_, gfx::RectF{float(at - scrollX_), float(y + v - scrollY_), float(iconWidth_), float(iconHeight_)},
                         gfx::RectF{float(col * iconWidth_), float(iconY_), float(iconWidth_), float(iconHeight_)});
    };
    cell(x, column);
    int at = x;
    if (item.extraIcons)
        for (int extra : *item.extraIcons) {
            at += iconWidth_;
            cell(at, extra);
        }
    return IconSpace(item);
}

// Expects client x and content y, as the row rectangles are stored. Children of a closed row are
// skipped because they may still hold rectangles from when it was open.
TreeItem* CUITreeCtrl::HitTest(const std::vector<TreeItem*>& items, os::POINT point) const
{
    for (TreeItem* item : items) {
        if (item->rowRect.Contains(point))
            return item;
        if (item->expanded && !item->children.empty())
            if (TreeItem* hit = HitTest(item->children, point))
                return hit;
    }
    return nullptr;
}

// Shared by the left and right buttons. A press on the expander toggles and leaves the selection
// alone, Shift adds or removes one row, and a plain press selects just that row. A press beside
// the rows changes nothing, though scrollX_ and scrollY_ are still brought up to date.
void CUITreeCtrl::Press(os::POINT point)
{
    scrollBars_.GetPositions(&scrollY_, &scrollX_);
    const os::POINT content{point.x, point.y + scrollY_};
    TreeItem* hit = HitTest(roots_, content);
    if (!hit)
        return;
    const bool shift = IsKeyDown(os::VK_SHIFT);
    if (!hit->children.empty() && hit->expanderRect.Contains(content)) {
        Toggle(hit);
    } else if (shift) {
        if (hit->selected)
            Deselect(hit);
        else
            SelectItem(hit, false);
    } else {
        ClearSelection();
        SelectItem(hit, false);
    }
    Invalidate();
}

void CUITreeCtrl::Toggle(TreeItem* item)
{
    // Closing with Shift held also drops the selected descendants, which would otherwise stay
    // selected out of sight. The item itself keeps its selection.
    if (item->expanded && IsKeyDown(os::VK_SHIFT))
        std::erase_if(selection_, [item](TreeItem* selected) {
            if (selected == item || !IsInSubtree(selected, item))
                return false;
            selected->selected = 0;
            return true;
        });
    item->expanded = item->expanded ? 0 : 1;
    // Opening can add the new rows to the totals. Closing needs a full recount, as the remaining
    // maximum width cannot be found by subtracting. The flag is flipped first because the recount
    // reads it.
    if (item->expanded) {
        AddVisible(item->children, &contentWidth_, &contentHeight_);
        UpdateScrollBars(false);
    } else {
        UpdateScrollBars(true);
    }
    // The rows below move, so the next paint must renew their rectangles. The repaint itself is
    // left to the callers.
    SetLayoutDirty();
    // The parent hears of the toggle after the click, and only while the
    // item still exists then: the message carries a serial, not the item.
    const std::uint64_t serial = nextSerial_++;
    pendingToggles_.push_back({serial, item});
    PostMessage(TreeMsg::Toggled, os::WPARAM(serial), 0);
}

void CUITreeCtrl::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    Press(point);
    NotifyParent(TreeMsg::Clicked, 0);
}

void CUITreeCtrl::OnRButtonDown(os::MouseFlags flags, os::POINT point)
{
    Press(point);
    // Uses the scrollY_ that Press has just refreshed. Passing the address of a local works
    // because SendMessage returns only after the parent has handled it.
    os::POINT content{point.x, point.y + scrollY_};
    if (parentHwnd_)
        os::SendMessage(parentHwnd_, TreeMsg::RightClicked, reinterpret_cast<os::WPARAM>(&content),
                        reinterpret_cast<os::LPARAM>(this));
}

void CUITreeCtrl::OnLButtonDblClk(os::MouseFlags flags, os::POINT point)
{
    NotifyParent(TreeMsg::DoubleClicked, 0);
}

void CUITreeCtrl::CollectShown(const std::vector<TreeItem*>& items, std::vector<TreeItem*>* out) const
{
    for (TreeItem* item : items) {
        out->push_back(item);
        if (item->expanded)
            CollectShown(item->children, out);
    }
}

void CUITreeCtrl::SelectOnly(TreeItem* item)
{
    ClearSelection();
    SelectItem(item, false);
    ScrollIntoView(*item);
    Invalidate();
}

void CUITreeCtrl::ScrollIntoView(const TreeItem& item)
{
    // The rectangle comes from an earlier paint; a row that has none yet cannot be scrolled to.
    if (rowHeight_ <= 0 || item.rowRect.Height() <= 0)
        return;
    scrollBars_.GetPositions(&scrollY_, &scrollX_);
    const int viewHeight = GetClientRect().Height();
    int top = scrollY_;
    // Scrolls no further than needed. In a view 100 high at offset 0, a row from 110 to 136 moves
    // the offset to 36; at offset 50, a row starting at 20 moves it to 20.
    if (item.rowRect.top < top)
        top = item.rowRect.top;
    else if (item.rowRect.bottom > top + viewHeight)
        top = item.rowRect.bottom - viewHeight;
    if (top != scrollY_)
        scrollBars_.SetPositions(scrollX_, top);
}

bool CUITreeCtrl::MoveSelection(int vk)
{
    std::vector<TreeItem*> shown;
    CollectShown(roots_, &shown);
    if (shown.empty())
        return false;
    // A selected item inside a closed row is not in the list and counts as none. Up then starts at
    // the last row, and Down at the first, since -1 + 1 = 0.
    const auto current = std::find(shown.begin(), shown.end(), GetFirstSelectedItem());
    const bool none = current == shown.end();
    const std::ptrdiff_t at = none ? -1 : current - shown.begin();
    const std::ptrdiff_t last = std::ptrdiff_t(shown.size()) - 1;
    std::ptrdiff_t target = at;
    switch (vk) {
    case os::VK_UP: target = none ? last : std::max<std::ptrdiff_t>(at - 1, 0); break;
    case os::VK_DOWN: target = std::min(at + 1, last); break;
    case os::VK_HOME: target = 0; break;
    case os::VK_END: target = last; break;
    default: return false;
    }
    SelectOnly(shown[std::size_t(target)]);
    return true;
}

// Does nothing without a selected row, for a row without children or when the state is already the
// wanted one, so Toggle never reverses it.
void CUITreeCtrl::OpenOrClose(bool open)
{
    TreeItem* item = GetFirstSelectedItem();
    if (!item || item->children.empty() || (item->expanded != 0) == open)
        return;
    Toggle(item);
    Invalidate();
}

void CUITreeCtrl::OnKeyDown(int vk, os::KeyFlags flags)
{
    switch (vk) {
    case os::VK_LEFT: OpenOrClose(false); return;
    case os::VK_RIGHT: OpenOrClose(true); return;
    case os::VK_RETURN:
        if (GetFirstSelectedItem())
            NotifyParent(TreeMsg::DoubleClicked, 0);
        return;
    default:
        if (MoveSelection(vk))
            NotifyParent(TreeMsg::Clicked, 0);
        else
            DefaultHandling();
    }
}

// Repaints because Draw shows the focus frame only while this window has the focus.
void CUITreeCtrl::OnSetFocus(os::HWND losing)
{
    Invalidate();
    DefaultHandling();
}

void CUITreeCtrl::OnKillFocus(os::HWND gaining)
{
    Invalidate();
    DefaultHandling();
}

// A Tab stop that keeps the arrows; Enter opens the selected row, and with
// none selected it goes on to the dialog.
os::LRESULT CUITreeCtrl::OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_GETDLGCODE) {
        const bool opensRow = wParam == os::WPARAM(os::VK_RETURN) && GetFirstSelectedItem();
        return os::DLGC_WANTARROWS | (opensRow ? os::DLGC_WANTALLKEYS : 0);
    }
    return CUControls::OnOtherMessage(message, wParam, lParam);
}

os::LRESULT CUITreeCtrl::OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen)
{
    scrollBars_.Wheel(delta);
    return DefaultHandling();
}

void CUITreeCtrl::OnDestroy()
{
    scrollBars_.DestroyBars();
    DefaultHandling();
}

os::LRESULT CUITreeCtrl::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case TreeMsg::Toggled: {
        auto found = std::find_if(pendingToggles_.begin(), pendingToggles_.end(),
                                  [wParam](const PendingToggle& p) { return p.serial == std::uint64_t(wParam); });
        if (found == pendingToggles_.end())
            return 0;
        TreeItem* item = found->item;
        // Erased before the message is sent: the parent may delete or toggle items while handling
        // it, which changes pendingToggles_ and would invalidate the iterator.
        pendingToggles_.erase(found);
        if (parentHwnd_)
            os::SendMessage(parentHwnd_, TreeMsg::Toggled, reinterpret_cast<os::WPARAM>(item),
                            reinterpret_cast<os::LPARAM>(this));
        return 0;
    }
    case ToolkitMsg::AttachWindow:
        if (parentHwnd_)
            os::PostMessage(parentHwnd_, message, 0, lParam);
        return 0;
    case CommandMsg::ForwardedKey:
        if (parentHwnd_)
            return os::SendMessage(parentHwnd_, TreeMsg::Key, wParam, lParam);
        return 0;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
