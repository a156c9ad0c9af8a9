/*
 * Replaces a stretch of single size events with one walk over their parent's children. Collect
 * picks the stretch and must come before Run, which uses the collected pointers while the queue
 * still owns the events. The walk goes row by row, carrying a sideways shift within a row and a
 * downward shift from row to row, and gathers the extents from which the parent is then resized
 * once. The tests in Takes and RowsAreSimple keep out cases that this plain shifting does not
 * cover.
 */
#include "model/CTSizeChangeBatch.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageSide.h"
#include "model/CTEventQueue.h"
#include "model/CTWidthChangeEvent.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"

namespace {

int RowBottom(const CElemeBaseAttrModel& element, int dy)
{
    // The box already has its new size, so taking dy off gives the bottom it had before; dy of 0
    // gives the present one.
    return element.GetBottom() - dy + static_cast<int>(element.GetMarginBottom());
}

}

CTSizeChangeBatch::CTSizeChangeBatch(CPageSide* view, CIntRect* dirty, const CTEventQueue& queue)
    : view_(view)
    , dirty_(dirty)
    , queue_(queue)
{
}

bool CTSizeChangeBatch::Takes(const CTWidthChangeEvent& event) const
{
    // The exact type is compared because derived events override ShouldPropagate or Run and would
    // behave differently alone.
    if (typeid(event) != typeid(CTWidthChangeEvent) || !event.resizePending || !event.info)
        return false;
    const CTChangeInfo& info = *event.info;
    if (info.code != ChangeCode::TextMeasured || !info.mayGrowParent || info.reflowChildren || info.reflowInRow != 0
        || info.floatRight)
        return false;
    const CElemeBaseAttrModel* element = event.element;
    const CElemeBaseAttrModel* parent = element->parent;
    // A percent-wide parent may need the separate path of HandleParentPercent, which the walk does
    // not take.
    if (!parent || parent->width.unit == UnitCode::Percent || element->IsPositioned() || element->IsFloatMode()
        || element->arrangement == Arrangement::FloatRight || !element->IsDisplayed())
        return false;
    // These two conditions mirror ShouldPropagate and CanGrowParent of the single event; a change
    // to either side has to be made on both.
    const bool propagates = element->GetWidthSizing() == WidthSizing::Shrink || (element->IsHeightAuto() && event.dy != 0);
    const bool growsParent = parent->GetWidthSizing() == WidthSizing::Shrink || parent->IsHeightAuto();
    const CIntPair pending = queue_.PendingResize(*element);
    // Another waiting resize of the same element would make its box minus dx and dy something
    // other than its size before this event.
    return propagates && growsParent && pending.first == event.dx && pending.second == event.dy;
}

bool CTSizeChangeBatch::RowsAreSimple(const CElemeBaseAttrModel& parent) const
{
    std::unordered_set<std::wstring_view> rows;
    const std::wstring* current = nullptr;
    for (const CElemeBaseAttrModel* sibling : parent.children) {
        if (sibling->IsPositioned() || sibling->IsFloatMode() || sibling->arrangement == Arrangement::FloatRight
            || !sibling->IsDisplayed() || sibling->rowId.empty() || sibling->rightOverflow != 0)
            return false;
        // Such a sibling takes its size or place from others, so shifting it would not be enough.
        if (sibling->GetWidthSizing() == WidthSizing::Stretch || sibling->margins.left.unit == UnitCode::Percent
            || sibling->width.unit == UnitCode::Percent)
            return false;
        if (current && *current == sibling->rowId)
            continue;
        // Each row must be one unbroken stretch with one spelling of its id, since Run splits rows
        // by plain equality. Rows a, a, b pass; a, b, a fails when a is inserted a second time.
        if ((current && SameRowId(*current, sibling->rowId)) || !rows.insert(sibling->rowId).second)
            return false;
        current = &sibling->rowId;
    }
    return true;
}

std::size_t CTSizeChangeBatch::Collect(const std::vector<std::unique_ptr<CTBaseEvent>>& events, std::size_t first)
{
    changes_.clear();
    const CElemeBaseAttrModel* parent = nullptr;
    for (std::size_t i = first; i < events.size(); ++i) {
        auto* change = dynamic_cast<CTWidthChangeEvent*>(events[i].get());
        // The first event that does not fit ends the stretch, so no event is run ahead of one
        // posted before it.
        if (!change || !Takes(*change) || (parent && change->element->parent != parent))
            break;
        parent = change->element->parent;
        changes_.push_back(change);
    }
    // With two or more changes collected, parent is sure to be set.
    if (changes_.size() < 2 || !RowsAreSimple(*parent))
        changes_.clear();
    return changes_.size();
}

void CTSizeChangeBatch::Union(const CElemeBaseAttrModel& element)
{
    const CIntRect rect = element.GetRect();
    dirty_->left = std::min(dirty_->left, rect.left);
    dirty_->top = std::min(dirty_->top, rect.top);
    dirty_->right = std::max(dirty_->right, rect.right);
    dirty_->bottom = std::max(dirty_->bottom, rect.bottom);
}

void CTSizeChangeBatch::Shift(CElemeBaseAttrModel& sibling, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // The area is taken before and after the move, so both the old and the new place are covered.
    Union(sibling);
    sibling.MoveBy(dx, dy);
    Union(sibling);
}

void CTSizeChangeBatch::Run()
{
    if (changes_.empty())
        return;
    CElemeBaseAttrModel& parent = *changes_.front()->element->parent;
    std::unordered_map<const CElemeBaseAttrModel*, const CTWidthChangeEvent*> changed;
    bool heightChanged = false;
    for (const CTWidthChangeEvent* change : changes_) {
        changed.emplace(change->element, change);
        heightChanged = heightChanged || change->info->heightChanged;
    }
    // Measured before the parent is resized; the overflow test below compares against this old
    // edge.
    const int contentRight = parent.GetContentRight();
    const int contentLeft = parent.GetContentLeft();
    bool rowsChanged = false;
    int sink = 0;
    int widest = INT_MIN;
    int collectedBottom = 0;
    CIntRect bounds{INT_MAX, INT_MAX, 0, 0};
    auto& children = parent.children;
    for (auto rowStart = children.begin(); rowStart != children.end();) {
        auto rowEnd = rowStart;
        int before = INT_MIN;
        int after = INT_MIN;
        for (; rowEnd != children.end() && (*rowEnd)->rowId == (*rowStart)->rowId; ++rowEnd) {
            const auto found = changed.find(*rowEnd);
            const int dy = found == changed.end() ? 0 : found->second->dy;
            // Rows sink by the change of their lowest edge, not by a box's own growth. If a box
            // grew by 30 to end at 150 beside one ending at 130, before is 130 and after is 150,
            // so later rows move by 20.
            before = std::max(before, RowBottom(**rowEnd, dy));
            after = std::max(after, RowBottom(**rowEnd, 0));
        }
        int sideways = 0;
        int rowRight = contentLeft;
        for (auto it = rowStart; it != rowEnd; ++it) {
            CElemeBaseAttrModel& sibling = **it;
            // A changed element is shifted before its own dx is added, so its growth moves only
            // those after it: widths growing by 5 and 3 move the third box by 8.
            Shift(sibling, sideways, sink);
            if (sideways != 0 && sibling.GetRight() > contentRight)
                rowsChanged = true;
            if (const auto found = changed.find(&sibling); found != changed.end())
                sideways += found->second->dx;
            rowRight = sibling.GetRight();
            const CIntRect rect = sibling.GetRect();
            collectedBottom = std::max(collectedBottom,
                rect.bottom + static_cast<int>(sibling.GetMarginBottom()) + sibling.GetBorderBottomWidth());
            ExtendRect(bounds, rect);
        }
        widest = std::max(widest, rowRight - contentLeft);
        // Both bottoms were read before this row was shifted, so the sink of earlier rows is not
        // counted twice.
        sink += after - before;
        rowStart = rowEnd;
    }
    // Only a shrink-to-fit parent follows its widest row: 240 against a content width of 200 gives
    // 40.
    int dw = parent.GetWidthSizing() == WidthSizing::Shrink ? widest - parent.GetContentWidth() : 0;
    int dh = collectedBottom - (parent.GetBottom() - static_cast<int>(parent.GetPaddingBottom()));
    if (!parent.IsHeightAuto() || !heightChanged)
        dh = 0;
    if (dw != 0 || dh != 0) {
        auto change = std::make_unique<CTChangeInfo>();
        change->code = ChangeCode::ParentFitted;
        change->widthChanged = dw != 0;
        change->heightChanged = dh != 0;
        Union(parent);
        parent.Resize(dw, dh, std::move(change), false);
        Union(parent);
    }
    // The queue sets view and dirty just on events it runs itself, so this one gets them here
    // before its overflow fit is borrowed for the whole stretch.
    CTWidthChangeEvent& last = *changes_.back();
    last.view = view_;
    last.dirty = dirty_;
    last.extent = bounds;
    last.FitParentLocalRectOf(dw != 0 || dh != 0, parent);
    // Left until the parent has its new size, and done once for all the changes.
    if (rowsChanged) {
        CElementTreeOps ops(view_);
        ops.SetSingleRow();
        ops.RelayoutElement(*last.element);
    }
}
