/*
 * Carries the size or position change of one element over to its siblings and its parent.
 * BeginRows finds the run of siblings that forms the element's row; Step then takes the siblings
 * in list order, shifting those after the element sideways within its row and sinking those of
 * later rows. CollectRows gathers bounds and row widths, from which ComputeParentDelta works out
 * how much the parent has to change. The calls share running state such as passedElement_,
 * rowBottom_ and the open row, so a handler serves one walk, with its deltas set beforehand.
 */
#include "model/CEventModelPropertyHanld.h"

#include <algorithm>
#include <cstdlib>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementList.h"
#include "model/CElementResizer.h"
#include "model/CEventHandFloatRightMove.h"
#include "model/CPageSide.h"
#include "model/CTEventQueue.h"
#include "model/CTWidthChangeEvent.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"

namespace {

int ContainerRight(const CElemeBaseAttrModel& sibling)
{
    return sibling.parent ? sibling.parent->GetContentRight() : 0;
}

int ContainerLeft(const CElemeBaseAttrModel& sibling)
{
    return sibling.parent ? sibling.parent->GetContentLeft() : 0;
}

// Row ids of one row are mostly spelled alike: the plain comparison settles
// those before the case- and blank-tolerant one.
bool SameRow(const std::wstring& a, const std::wstring& b)
{
    return a == b || SameRowId(a, b);
}

}

CEventModelPropertyHanld::CEventModelPropertyHanld(CElemeBaseAttrModel* changed)
    : element_(changed)
{
}

CEventModelPropertyHanld::~CEventModelPropertyHanld() = default;

std::unique_ptr<CEventModelPropertyHanld> CEventModelPropertyHanld::Create(CElemeBaseAttrModel* changed)
{
    if (changed->arrangement == Arrangement::FloatRight)
        return std::make_unique<CEventHandFloatRightMove>(changed);
    return std::make_unique<CEventModelPropertyHanld>(changed);
}

// Asked before BeginRows has filled elementRow_, the row answer would be false and would be kept
// for that sibling.
void CEventModelPropertyHanld::LearnFacts(const CElemeBaseAttrModel& sibling) const
{
    // Siblings of one row follow each other and mostly carry the same id,
    // which answers the row question as it did for the previous sibling.
    const bool rowAsBefore = facts_.sibling && sibling.rowId == facts_.sibling->rowId;
    facts_.sibling = &sibling;
    facts_.isElement = &sibling == element_ || sibling.GetId() == element_->GetId();
    if (!rowAsBefore)
        facts_.inElementRow = SameRow(sibling.rowId, element_->rowId)
            && std::find(elementRow_.begin(), elementRow_.end(), &sibling) != elementRow_.end();
}

const CEventModelPropertyHanld::SiblingFacts& CEventModelPropertyHanld::FactsOf(
    const CElemeBaseAttrModel& sibling) const
{
    if (facts_.sibling != &sibling)
        LearnFacts(sibling);
    return facts_;
}

bool CEventModelPropertyHanld::IsElement(const CElemeBaseAttrModel& sibling) const
{
    return FactsOf(sibling).isElement;
}

bool CEventModelPropertyHanld::InElementRow(const CElemeBaseAttrModel& sibling) const
{
    return FactsOf(sibling).inElementRow;
}

void CEventModelPropertyHanld::SetDeltas(int deltaX, int deltaY)
{
    dx_ = deltaX;
    dy_ = deltaY;
}

int CEventModelPropertyHanld::GetRightExtent(CElemeBaseAttrModel& sibling)
{
    // Without an event or its info the width counts as changed, so the extent is measured.
    const bool widthChanged = !event_ || !event_->info || event_->info->widthChanged;
    if (!widthChanged || (sibling.parent && sibling.parent->IsPositioned()))
        return 0;
    if (sibling.GetWidthSizing() == WidthSizing::Stretch)
        return ComputeStretchRight(sibling);
    return sibling.GetRight() + static_cast<int>(sibling.GetMarginRight(true));
}

// Adds up the box from its left edge: left 10, paddings 8, right margin 5, borders 2 and an
// automatic width of 100 give 125. The float part is truncated before the borders and the width
// are added.
int CEventModelPropertyHanld::ComputeStretchRight(CElemeBaseAttrModel& sibling)
{
    const int width = CElementResizer(&sibling, event_ ? event_->view : nullptr).ComputeAutoWidth(sibling);
    return static_cast<int>(static_cast<float>(sibling.GetLeft()) + sibling.GetPaddingLeftRight()
                            + sibling.GetMarginRight(true)) + sibling.GetBorderLeftRight() + width;
}

// Row widths matter only to a shrink-to-fit parent. For others CollectRows just notes the bounds,
// and the width delta stays 0.
void CEventModelPropertyHanld::BeginRows(const CElementList& siblings)
{
    collectRows_ = element_->parent && element_->parent->GetWidthSizing() == WidthSizing::Shrink;
    FindElementRow(siblings);
}

// Walks back to the start of the run, then forward to its end. With row ids a, b, b, a, b and the
// third sibling as the element, the row is the second and third; the last b is left out. An
// element missing from the list leaves the row empty.
void CEventModelPropertyHanld::FindElementRow(const CElementList& siblings)
{
    elementRow_.clear();
    const auto at = siblings.Find(element_);
    if (at == siblings.end())
        return;
    auto inRun = [&](const CElemeBaseAttrModel* sibling) {
        return !sibling->IsPositioned() && SameRow(sibling->rowId, element_->rowId);
    };
    auto first = at;
    while (first != siblings.begin() && inRun(*std::prev(first)))
        --first;
    // The element is taken in without the test, so a positioned one still has a row of its own.
    for (auto it = first; it == at || (it != siblings.end() && inRun(*it)); ++it)
        elementRow_.push_back(*it);
}

// The order matters: NoteRow counts a sibling before it may be moved, and NoteAnchor comes last so
// that in this class the shifting starts with the sibling after the element.
void CEventModelPropertyHanld::Step(CElemeBaseAttrModel& sibling)
{
    NoteRow(sibling);
    if (passedElement_)
        MoveSibling(sibling);
    NoteAnchor(sibling);
}

void CEventModelPropertyHanld::MoveSibling(CElemeBaseAttrModel& sibling)
{
    if (!IsElement(sibling))
        MoveSiblingBy(sibling, dx_);
}

void CEventModelPropertyHanld::NoteAnchor(CElemeBaseAttrModel& sibling)
{
    if (IsElement(sibling))
        passedElement_ = true;
}

bool CEventModelPropertyHanld::IsAffected(CElemeBaseAttrModel& sibling)
{
    // A hidden element still counts as passed, so the siblings after it can shift.
    if (IsElement(sibling) && !sibling.IsDisplayed()) {
        passedElement_ = true;
        return false;
    }
    return true;
}

int CEventModelPropertyHanld::PendingBottomShift(const CElemeBaseAttrModel& sibling) const
{
    if (!event_ || !event_->view)
        return 0;
    return event_->view->GetQueue().PendingBottomShift(sibling);
}

bool CEventModelPropertyHanld::KeepsBottom(const CElemeBaseAttrModel& measured) const
{
    return CTEventQueue::ResizeKeepsBottom(measured, event_ ? event_->GetInfo() : nullptr);
}

void CEventModelPropertyHanld::NoteRow(const CElemeBaseAttrModel& sibling)
{
    if (!InElementRow(sibling))
        return;
    ++rowCount_;
    // The element's own bottom is left out, because SinkLaterRow compares it with the lowest
    // bottom of the others.
    if (!IsElement(sibling)) {
        const int bottom = sibling.GetBottom() - PendingBottomShift(sibling);
        rowBottom_ = std::max(rowBottom_, bottom + static_cast<int>(sibling.GetMarginBottom()));
    }
}

void CEventModelPropertyHanld::ShiftElement(CElemeBaseAttrModel& sibling, int x, int y)
{
    if (x == 0 && y == 0)
        return;
    // Noted before and after the move, so that the dirty area covers both the place left and the
    // place taken.
    if (event_)
        event_->UnionDirty(sibling);
    sibling.MoveBy(x, y);
    if (event_)
        event_->UnionDirty(sibling);
}

void CEventModelPropertyHanld::MoveSiblingBy(CElemeBaseAttrModel& sibling, int d)
{
    if (IsElement(sibling))
        return;
    // Comes before the moving_ test, which holds back the sideways shift only.
    SinkLaterRow(sibling);
    if (!moving_ || !InElementRow(sibling) || sibling.arrangement != element_->arrangement)
        return;
    ShiftElement(sibling, d, 0);
    if (sibling.parent && !rowsChanged_)
        rowsChanged_ = sibling.GetRight() > sibling.parent->GetContentRight() || sibling.rightOverflow != 0;
}

void CEventModelPropertyHanld::SinkLaterRow(CElemeBaseAttrModel& sibling)
{
    // A box resized from its top leaves the row's bottom, and so the rows
    // below, where they were.
    if (InElementRow(sibling) || dy_ == 0 || KeepsBottom(*element_))
        return;
    int shift = dy_;
    // With other members in the row, only the part of the change that reaches below them moves
    // later rows. With rowBottom_ 120, growth from 100 to 130 has dy_ 30 and reach 130, so the
    // shift is 10; shrinking from 130 to 100 also has reach 130 and gives -10. If the old and new
    // bottoms both lie above rowBottom_, nothing moves. An element alone in its row passes on all
    // of dy_.
    if (rowCount_ > 1) {
        const int bottom = element_->GetBottom() - PendingBottomShift(*element_)
            + static_cast<int>(element_->GetMarginBottom());
        const int reach = std::max(bottom - dy_, bottom);
        if (reach < rowBottom_)
            return;
        const int amount = std::min(std::abs(reach - rowBottom_), std::abs(dy_));
        shift = dy_ < 0 ? -amount : amount;
    }
    ShiftElement(sibling, 0, shift);
}

void CEventModelPropertyHanld::CollectRows(CElemeBaseAttrModel& sibling)
{
    bool grouped = false;
    if (collectRows_) {
        if (!rowOpen_) {
            BeginRow(sibling);
        } else if (!SameRow(sibling.rowId, currentRow_.rowId)) {
            CloseRow();
            BeginRow(sibling);
            previousCollected_ = nullptr;
            currentGroup_ = nullptr;
        }
        const bool firstOfRow = previousCollected_ == nullptr;
        // A group starts at a float that opens the row or follows a non-float. Whatever comes
        // after it in the row joins it, non-floats included, until another group starts.
        const bool startsGroup = sibling.IsFloatMode()
            && (firstOfRow || !previousCollected_->IsFloatMode());
        if (startsGroup) {
            // The group points at currentRow_ for now, which is reused for the next row; CloseRow
            // redirects it to a copy that lasts.
            groups_.push_back(std::make_unique<CEventRowGroup>(CEventRowGroup{&currentRow_, &sibling, {}}));
            currentGroup_ = groups_.back().get();
            if (!firstOfRow) {
                // The free space before the float, which is taken off the row's width: a previous
                // right edge of 100 and a float at 180 with a left margin of 10 leave a gap of 70.
                currentRow_.gap = static_cast<float>(sibling.GetLeft()) - sibling.GetMarginLeft()
                    - static_cast<float>(previousCollected_->GetRight());
            }
        } else if (currentGroup_) {
            currentGroup_->further.push_back(&sibling);
        }
        grouped = currentGroup_ != nullptr;
        ExtendRow(sibling);
        previousCollected_ = &sibling;
    }
    NoteBounds(sibling, grouped);
}

void CEventModelPropertyHanld::BeginRow(const CElemeBaseAttrModel& sibling)
{
    currentRow_ = CEventRowInfo{};
    currentRow_.rowId = sibling.rowId;
    // A row that opens with a float-right element is measured from that element's margin edge, so
    // the empty space to its left does not count.
    currentRow_.left = sibling.arrangement == Arrangement::FloatRight
        ? static_cast<float>(sibling.GetLeft()) - sibling.GetMarginLeft()
        : static_cast<float>(ContainerLeft(sibling));
    rowOpen_ = true;
    rowFirstGroup_ = groups_.size();
}

void CEventModelPropertyHanld::CloseRow()
{
    // Sets the row's width, so it has to run before the row is copied: ShiftRows reads the width
    // from the copy.
    NoteWidestRow();
    if (rowFirstGroup_ == groups_.size())
        return;
    // Adding at the end of a deque leaves references to its entries valid, so groups of earlier
    // rows keep their row.
    finishedRows_.push_back(currentRow_);
    for (std::size_t i = rowFirstGroup_; i < groups_.size(); ++i)
        groups_[i]->row = &finishedRows_.back();
}

void CEventModelPropertyHanld::ExtendRow(const CElemeBaseAttrModel& sibling)
{
    if (sibling.arrangement != Arrangement::FloatRight) {
        currentRow_.right = static_cast<float>(sibling.GetRight());
        return;
    }
    const CTChangeInfo* info = event_ ? event_->GetInfo() : nullptr;
    if (IsElement(sibling) && info && info->floatRight) {
        currentRow_.open = 0;
        // The changed box may stick out of its container: a container edge of 300 and a right edge
        // of 310 with a margin of 5 give 315.
        currentRow_.right = std::max(static_cast<float>(ContainerRight(sibling)),
            static_cast<float>(sibling.GetRight()) + sibling.GetMarginRight(false));
        return;
    }
    currentRow_.right = static_cast<float>(ContainerRight(sibling));
}

void CEventModelPropertyHanld::NoteWidestRow()
{
    if (!rowOpen_)
        return;
    currentRow_.width = static_cast<int>(currentRow_.right - currentRow_.left - currentRow_.gap);
    // The first row is taken whatever its width, and of equally wide rows the earlier one is kept.
    if (!hasWidestRow_ || currentRow_.width > widestRow_.width) {
        widestRow_ = currentRow_;
        hasWidestRow_ = true;
    }
}

void CEventModelPropertyHanld::NoteBounds(const CElemeBaseAttrModel& sibling, bool grouped)
{
    const CIntRect rect = sibling.GetRect();
    collectedAny_ = true;
    collectedBottom_ = std::max(collectedBottom_,
        rect.bottom + static_cast<int>(sibling.GetMarginBottom()) + sibling.GetBorderBottomWidth());
    ExtendRect(bounds_, rect);
    if (!grouped)
        ExtendRect(ungroupedBounds_, rect);
}

void CEventModelPropertyHanld::ComputeParentDelta(int& dw, int& dh)
{
    dw = 0;
    dh = 0;
    CElemeBaseAttrModel* parent = element_->parent;
    if (!parent)
        return;
    // Children that are all positioned or hidden take no room in the flow:
    // the parent fits as one without children rather than to a bottom at
    // the page's top.
    if (parent->children.empty() || !collectedAny_) {
        dw = -parent->GetContentWidth();
        dh = -parent->GetContentHeight();
    } else {
        // The lowest collected bottom against the parent's inner one: 500 against a parent bottom
        // of 480 with padding 10 gives 30. A negative result shrinks the parent.
        dh = collectedBottom_ - (parent->GetBottom() - static_cast<int>(parent->GetPaddingBottom()));
        // No further sibling closes the last row, so its width is worked out here. Its groups
        // still point at currentRow_ and see that width in ShiftRows.
        if (collectRows_ && rowOpen_) {
            NoteWidestRow();
            dw = widestRow_.width - parent->GetContentWidth();
            if (dw != 0)
                ShiftRows(dw);
        }
    }
    const CTChangeInfo* info = event_ ? event_->GetInfo() : nullptr;
    if (!collectRows_)
        dw = 0;
    if (!parent->IsHeightAuto() || (info && !info->heightChanged))
        dh = 0;
}

void CEventModelPropertyHanld::ShiftRows(int dw)
{
    if (groups_.empty())
        return;
    // The bounds are read again where the groups end up, not widened by dw:
    // a group need not be the rightmost box, and a sibling moved the other
    // way by a float-right change is moved back here.
    bounds_ = ungroupedBounds_;
    for (const auto& group : groups_) {
        // The changed float-right element's own row stays where it is when it is as wide as the
        // widest row, since its extent already set the new width. Other groups move by dw along
        // with the parent's right edge.
        const bool stays = group->row->width == widestRow_.width && group->row->open == 0;
        if (!stays)
            ShiftElement(*group->first, dw, 0);
        ExtendRect(bounds_, group->first->GetRect());
        for (CElemeBaseAttrModel* further : group->further) {
            if (!stays)
                ShiftElement(*further, dw, 0);
            ExtendRect(bounds_, further->GetRect());
        }
    }
}
