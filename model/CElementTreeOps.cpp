/*
 * Places elements in a sibling list where they are drawn, groups side-by-side siblings into rows,
 * and turns drawn positions into margins. InsertByFlow sets target_ and element_, which InsertAt
 * needs, and ScanRows then walks the row groups until the element starts a row or joins one.
 * LayoutSiblings sets the content box, and RunFlow walks the container in list order, carrying the
 * line's top, bottom and left-float edge from child to child in members. Both halves look rows up
 * through Rows, and the flow groups children by the row ids that insertion assigned, so rows have
 * to exist first.
 */
#include "model/CElementTreeOps.h"

#include <algorithm>

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CFlowScanMemo.h"
#include "model/CIntPair.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/CRowTable.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"

namespace {

// Clamps margins when an outer edge is computed, so a negative margin counts as zero: a box ending
// at 200 with a bottom margin of -30 still reaches 200.
float NonNegative(float value)
{
    return std::max(value, 0.0f);
}

bool SameRow(const CElemeBaseAttrModel& a, const std::wstring& rowId)
{
    return SameRowId(a.rowId, rowId);
}

bool IsInlineTextKind(int kind)
{
    return kind >= ElemeKind::I && kind <= ElemeKind::Label;
}

bool IsListItemKind(int kind)
{
    return kind == ElemeKind::Li || kind == ElemeKind::Dd || kind == ElemeKind::Dt;
}

// A browser ends a link where another one starts, so a link inside a link
// (at any depth) would tear its container apart on the published page.
bool IsInsideLink(const CElemeBaseAttrModel& element)
{
    for (const CElemeBaseAttrModel* above = element.parent; above; above = above->parent)
        if (above->kind == ElemeKind::Link)
            return true;
    return false;
}

// The kind an element takes as a child of `parent`, or its own kind.
int ChildKindUnder(const CElemeBaseAttrModel& parent, const CElemeBaseAttrModel& element)
{
    switch (parent.kind) {
    case ElemeKind::Link:
        // The link itself sits in inline text here, so its child becomes a Span whatever kind it
        // had.
        if (parent.parent && IsInlineTextKind(parent.parent->kind))
            return ElemeKind::Span;
        return IsListItemKind(element.kind) ? ElemeKind::Div : element.kind;
    case ElemeKind::I:
    case ElemeKind::B:
    case ElemeKind::S:
    case ElemeKind::Em:
    case ElemeKind::Label:
        return ElemeKind::Span;
    case ElemeKind::Ul:
        return ElemeKind::Li;
    case ElemeKind::Dl:
        // The size is read after InsertAt has added the element, so it counts itself: the first
        // child of an empty Dl sees 1 and becomes Dt, the second sees 2 and becomes Dd.
        return parent.children.size() == 1 ? ElemeKind::Dt : ElemeKind::Dd;
    default:
        return element.kind;
    }
}

}

CElementTreeOps::CElementTreeOps(CPageSide* view, CRowTable* buildRows)
    : view_(view)
    , viewFetched_(view != nullptr)
    , buildRows_(buildRows)
{
}

// A null answer from the application is remembered too, so the current page is asked for once per
// object unless SetView(nullptr) clears the flag.
CPageSide* CElementTreeOps::GetView()
{
    if (!viewFetched_) {
        view_ = AppServices().GetCurrentPage();
        viewFetched_ = true;
    }
    return view_;
}

void CElementTreeOps::SetView(CPageSide* view)
{
    view_ = view;
    viewFetched_ = view != nullptr;
}

// The build table wins over the view's, and the result is null when there is neither, which
// callers have to check.
CRowTable* CElementTreeOps::Rows()
{
    if (buildRows_)
        return buildRows_;
    CPageSide* view = GetView();
    return view ? &view->GetDocument().GetRows() : nullptr;
}

int CElementTreeOps::PageWidth()
{
    CPageSide* view = GetView();
    return view ? view->GetPageData().width : 0;
}

// ---- Insertion ----

void CElementTreeOps::InsertAt(CElementList::iterator anchor, int code)
{
    const bool hasAnchor = anchor != target_->end();
    switch (code) {
    case InsertCode::Before:
        inserted_ = target_->insert(hasAnchor ? anchor : target_->begin(), element_);
        break;
    case InsertCode::After:
        inserted_ = target_->insert(hasAnchor ? std::next(anchor) : target_->end(), element_);
        break;
    case InsertCode::Tail:
        inserted_ = target_->insert(target_->end(), element_);
        break;
    default:
        inserted_ = target_->insert(target_->begin(), element_);
        break;
    }
    // Comes after the insertion because the Dl rule in ChildKindUnder counts the element among its
    // parent's children.
    FixChildKind(*element_);
}

void CElementTreeOps::FixChildKind(CElemeBaseAttrModel& element)
{
    if (!element.parent)
        return;
    int kind = ChildKindUnder(*element.parent, element);
    // As a list item inside a link does, it becomes a box.
    if (kind == ElemeKind::Link && IsInsideLink(element))
        kind = ElemeKind::Div;
    if (kind == element.kind)
        return;
    element.kind = kind;
    // The draw object holds its own copy of the kind, which would disagree with the model if only
    // the element were changed.
    if (CElementDraw* draw = element.GetDrawObject())
        draw->kind = kind;
}

void CElementTreeOps::InsertNewRow(CElementList::iterator anchor, int code)
{
    InsertAt(anchor, code);
    StartNewRow(*element_);
}

void CElementTreeOps::InsertJoining(CElementList::iterator anchor, int code, const std::wstring& rowId)
{
    InsertAt(anchor, code);
    AttachToRowId(*element_, rowId);
}

// A nonzero code lets the scan repair siblings that have no row by inserting them again. ScanRows
// makes that nested call with 0, so a repair cannot start another repair.
void CElementTreeOps::InsertByFlow(CElementList* list, CElemeBaseAttrModel* element, int code)
{
    if (!list || !element)
        return;
    target_ = list;
    element_ = element;
    if (list->empty()) {
        InsertNewRow(list->end(), InsertCode::Head);
        // Nothing lies before the only row, so the extremes stay at minus infinity and the next
        // element counts as below them.
        RememberScan(element, ScanExtremes{});
        return;
    }
    if (element->parent)
        element->parent->length3.Clear();
    // Without rows to place it by, the element still joins the list, at the
    // tail, so that no element is left outside the tree.
    if (!Rows() || !ScanRows(code)) {
        // The list is about to gain an element the scan could not place, so no later scan may
        // resume from what this one noted.
        if (Rows())
            Rows()->GetFlowScanMemo().Forget();
        InsertNewRow(list->end(), InsertCode::Tail);
        return;
    }
    TakeFloatRightFromPredecessor();
}

void CElementTreeOps::RememberScan(const CElemeBaseAttrModel* lastHead, const ScanExtremes& passed)
{
    CRowTable* rows = Rows();
    if (!rows)
        return;
    // A scan from the head skips leading preview entries, which a scan
    // resumed at such an entry would not.
    if (lastHead->preview != 0)
        rows->GetFlowScanMemo().Forget();
    else
        rows->GetFlowScanMemo().Remember(*target_, lastHead, passed.maxTop, passed.maxBottom);
}

void CElementTreeOps::ScanExtremes::Add(const CIntRect& rect)
{
    maxTop = std::max(maxTop, static_cast<float>(rect.top));
    maxBottom = std::max(maxBottom, static_cast<float>(rect.bottom));
}

// Where the scan starts: the last row group when the memo says the element
// goes past every row before it, else the first entry that is no preview.
CElementList::iterator CElementTreeOps::ScanStart(float offsetY, float offsetBottom, ScanExtremes& passed)
{
    const CFlowScanMemo& memo = Rows()->GetFlowScanMemo();
    auto it = memo.Resume(*target_, offsetY, offsetBottom);
    if (it != target_->end()) {
        // The skipped rows are not visited again, so their extremes are taken over from the memo;
        // otherwise the next memo would cover only the rows walked this time.
        passed.maxTop = memo.MaxTop();
        passed.maxBottom = memo.MaxBottom();
        return it;
    }
    it = target_->begin();
    while (it != target_->end() && (*it)->preview != 0)
        ++it;
    return it;
}

// Walks the rows from the head; false when the element found no place.
// The rows the scan goes past are the same for the next element below all
// of them, so the scan leaves a memo in the row table that lets the next
// insertion into the list start at its last row group (building a page
// element by element stays linear). The memo is kept only where the scan
// reached the last group and every group before it had its row.
bool CElementTreeOps::ScanRows(int code)
{
    const float offsetY = element_->GetOffsetY();
    const float offsetBottom = element_->GetOffsetBottom();
    CFlowScanMemo& memo = Rows()->GetFlowScanMemo();
    ScanExtremes passed;
    auto it = ScanStart(offsetY, offsetBottom, passed);
    // Dropped only after ScanStart has read it and before the list changes. Paths that place the
    // element without calling RememberScan therefore leave no stale memo behind.
    memo.Forget();
    bool reinserted = false;
    while (it != target_->end()) {
        CElemeBaseAttrModel* first = *it;
        first->layoutByte = 0;
        // Positioned elements close the list, so reaching one means the flowed rows are exhausted
        // and the element gets a new row just in front of it.
        if (first->IsPositioned()) {
            InsertNewRow(it, InsertCode::Before);
            if (!reinserted)
                RememberScan(element_, passed);
            return true;
        }
        CRowIdEntry* row = FindRow(*first);
        // A sibling without a row cannot be compared, so it is taken out and inserted again, which
        // gives it one. It may land elsewhere in the list, so the scan continues from its new
        // place. The extremes no longer describe the rows before it reliably, hence no memo is
        // kept once reinserted is set.
        if (!row && code != 0) {
            target_->erase(it);
            CElementTreeOps reinsert(GetView(), buildRows_);
            reinsert.InsertByFlow(target_, first, 0);
            it = target_->Find(first);
            row = FindRow(*first);
            reinserted = true;
            memo.Forget();
        }
        if (!row)
            return false;
        // Touching edges do not overlap. Against a row from 100 to 200, an element from 50 to 100
        // goes before it, one from 150 to 250 overlaps it, and one from 200 to 260 goes past it.
        if (offsetBottom <= static_cast<float>(row->rect.top)) {
            InsertNewRow(it, InsertCode::Before);
            return true;
        }
        const std::wstring rowId = first->rowId;
        // A group is a run of neighbouring siblings with the same row id; the run ends at a
        // positioned element even if the ids match.
        auto next = std::next(it);
        while (next != target_->end() && !(*next)->IsPositioned() && SameRow(**next, rowId))
            ++next;
        const bool lastGroup = next == target_->end() || (*next)->IsPositioned();
        if (offsetY < static_cast<float>(row->rect.bottom)) {
            const RowPlacement placed = PlaceInOverlappedRow(it, *row);
            // Joining the last group keeps it the last one, headed by the
            // element when it went before the head.
            if (lastGroup && !reinserted && placed != RowPlacement::NewRow)
                RememberScan(placed == RowPlacement::JoinedBefore ? element_ : first, passed);
            return true;
        }
        // Added before the tail insertion because the element's new row becomes the last group and
        // this row then belongs to those before it.
        passed.Add(row->rect);
        if (next == target_->end()) {
            InsertNewRow(target_->end(), InsertCode::Tail);
            if (!reinserted)
                RememberScan(element_, passed);
            return true;
        }
        // A positioned element ends the scan at the next step: the element
        // goes before it, keeping positioned elements at the tail.
        it = next;
    }
    return false;
}

CElementTreeOps::RowPlacement CElementTreeOps::PlaceInOverlappedRow(CElementList::iterator first,
    const CRowIdEntry& row)
{
    const std::wstring rowId = row.rowId.empty() ? (*first)->rowId : row.rowId;
    const float x = element_->GetOffsetX();
    auto inRow = [&](CElementList::iterator it) {
        return it != target_->end() && !(*it)->IsPositioned() && SameRow(**it, rowId);
    };
    auto last = target_->end();
    // Finds the last member of the first run that starts at or left of the element. With left
    // edges 0, 100 and 300 and x = 150, it stops on the member at 100.
    for (auto it = first; inRow(it); ++it) {
        if ((*it)->GetOffsetX() <= x)
            last = it;
        else if (last != target_->end())
            break;
    }
    // The element starts left of every member in the row, so only the first member decides whether
    // it joins.
    if (last == target_->end()) {
        const CElemeBaseAttrModel& f = **first;
        const float w = static_cast<float>(element_->GetLocalRectRaw().Width());
        const float d = f.GetOffsetX() - x;
        // More than half the element's width must stick out to the left. With width 100, x = 20
        // and the first member at 80, 60/100 passes and it joins in front; with that member at 60,
        // 40/100 does not. The test on w also keeps a zero width out of the division.
        if (w > 0.0f && d > 0.0f && d / w > 0.5f) {
            InsertJoining(first, InsertCode::Before, rowId);
            return RowPlacement::JoinedBefore;
        }
        const float dRight = element_->GetOffsetRight() - f.GetOffsetRight();
        // The same half-width test on the right side: an element from 20 to 120 over a first
        // member from 40 to 60 sticks out by 60 of its 100 and joins after it.
        if (w > 0.0f && dRight > 0.0f && dRight / w > 0.5f) {
            InsertJoining(first, InsertCode::After, rowId);
            return RowPlacement::JoinedAfter;
        }
        InsertNewRow(first, f.GetOffsetY() < element_->GetOffsetY() ? InsertCode::After : InsertCode::Before);
        return RowPlacement::NewRow;
    }
    for (auto it = last; inRow(it); ++it) {
        const CElemeBaseAttrModel& e = **it;
        const float spanLeft = std::min(e.GetOffsetRight(), x);
        const float spanRight = std::max(e.GetOffsetRight(), element_->GetOffsetRight());
        if (spanRight - spanLeft >= static_cast<float>(e.GetWidth() + element_->GetWidth()))
            continue;
        if (element_->GetOffsetY() >= e.GetOffsetY() || x > e.GetOffsetX() + static_cast<float>(e.GetWidth() / 2))
            break;
        InsertNewRow(first, InsertCode::Before);
        return RowPlacement::NewRow;
    }
    InsertJoining(last, InsertCode::After, rowId);
    return RowPlacement::JoinedAfter;
}

// Runs after the scan, when the element's row id is final. Only the sibling in front is consulted,
// so an element placed at the head of a right-floating row does not take the float from the member
// behind it.
void CElementTreeOps::TakeFloatRightFromPredecessor()
{
    if (inserted_ == target_->begin())
        return;
    const CElemeBaseAttrModel& previous = **std::prev(inserted_);
    if (SameRow(previous, element_->rowId) && previous.arrangement == Arrangement::FloatRight) {
        element_->arrangement = Arrangement::FloatRight;
        element_->margins.left.Clear();
    }
}

// ---- Rows ----

void CElementTreeOps::StartNewRow(CElemeBaseAttrModel& element)
{
    // Without a table the element keeps the row id it had, since a new one could not be
    // registered.
    if (!Rows())
        return;
    element.rowId = NewGuidId();
    RegisterRowId(element);
}

// The id must already be set on the element. The new row starts with this element as its only
// member and with its bounds as the row rectangle.
void CElementTreeOps::RegisterRowId(CElemeBaseAttrModel& element)
{
    CRowTable* rows = Rows();
    if (!rows)
        return;
    CRowIdEntry entry;
    entry.rowId = element.rowId;
    entry.rect = GetElementBounds(element);
    entry.members[element.GetId()] = entry.rect;
    rows->InsertRow(element.rowId, entry);
}

void CElementTreeOps::AttachToRowId(CElemeBaseAttrModel& element, const std::wstring& rowId)
{
    CRowTable* rows = Rows();
    CRowIdEntry* row = rows ? rows->FindRow(rowId) : nullptr;
    // InsertJoining has already put the element into the list by now, so on this path it stays
    // there with its former row id.
    if (!row) {
        AppServices().ShowAlert(L"无法找到ROWID", os::kPromptOk);
        return;
    }
    element.rowId = rowId;
    const CIntRect bounds = GetElementBounds(element);
    // The row rectangle grows at once, while the bounds stored per member keep each element's own
    // share.
    ExtendRect(row->rect, bounds);
    row->members[element.GetId()] = bounds;
}

// Looking a row up also changes it: the rectangle is refreshed and lineHeight overwritten, so
// CloseLine and CompleteFloatRightRow store their own height after the call.
CRowIdEntry* CElementTreeOps::FindRow(const CElemeBaseAttrModel& element)
{
    CRowTable* rows = Rows();
    CRowIdEntry* row = rows ? rows->FindRow(element.rowId) : nullptr;
    if (!row)
        return nullptr;
    row->RefreshRect();
    row->lineHeight = row->rect.bottom;
    return row;
}

// Acts only at a row change, when the previous element is known to be the last of its row.
void CElementTreeOps::JoinRow(const CElemeBaseAttrModel* previous, const CElemeBaseAttrModel& element)
{
    if (!previous || SameRow(*previous, element.rowId))
        return;
    if (CRowIdEntry* row = FindRow(*previous))
        row->lastElement = previous->GetId();
}

// ---- Flow ----

void CElementTreeOps::RelayoutElement(CElemeBaseAttrModel& element)
{
    CPageSide* view = GetView();
    if (!view)
        return;
    LayoutSiblings(element, view->GetElements(), PageWidth());
}

// topLevel and pageWidth matter only for an element without a parent; otherwise the parent's
// children and content box are used.
void CElementTreeOps::LayoutSiblings(CElemeBaseAttrModel& element, CElementList& topLevel, int pageWidth)
{
    anchor_ = &element;
    if (CElemeBaseAttrModel* parent = element.parent) {
        container_ = &parent->children;
        contentLeft_ = parent->GetContentLeft();
        contentTop_ = parent->GetContentTop();
        contentRight_ = parent->GetContentRight();
        contentWidth_ = parent->GetContentWidth();
    } else {
        container_ = &topLevel;
        contentLeft_ = 0;
        contentTop_ = 0;
        contentRight_ = pageWidth;
        contentWidth_ = pageWidth;
    }
    RunFlow();
}

void CElementTreeOps::RunFlow()
{
    lineBottom_ = lineTop_ = static_cast<float>(contentTop_);
    leftFloatsEdge_ = static_cast<float>(contentLeft_);
    pending_ = PendingFloatRow{};
    bool first = true;
    CElemeBaseAttrModel* previous = nullptr;
    for (auto it = container_->begin(); it != container_->end(); ++it) {
        CElemeBaseAttrModel& x = **it;
        if (x.IsPositioned())
            return;
        PlaceFlowed(x, previous);
        ApplyFloatSavedState(x);
        ApplyTopMarginRule(x, first);
        previous = &x;
        if (std::next(it) == container_->end())
            CompleteFloatRightRow();
        first = false;
    }
}

void CElementTreeOps::PlaceFlowed(CElemeBaseAttrModel& x, CElemeBaseAttrModel* previous)
{
    // In single-row mode the other rows keep their margins, but they still push the line's bottom
    // down so the chosen row is measured from the right height.
    if (singleRow_ && anchor_ && !SameRow(x, anchor_->rowId)) {
        ExtendLine(x);
        return;
    }
    // Right floats wait until their row is complete. Completing it already moves the line top, so
    // previous is cleared to keep CloseLine from running again, and x is then treated as the head
    // of its line.
    if (!pending_.members.empty() && !SameRow(x, pending_.rowId)) {
        CompleteFloatRightRow();
        JoinRow(previous, x);
        previous = nullptr;
    }
    if (x.arrangement == Arrangement::FloatRight) {
        JoinFloatRightRow(x, previous);
        return;
    }
    CRowIdEntry* row = FindRow(x);
    if (!row)
        return;
    const bool multi = row->members.size() > 1;
    row->multiMember = multi ? 1 : 0;
    // Space left between this box and the content's right edge; the row keeps the smallest. With
    // the edge at 960, a box ending at 700 and a right margin of 20, it is 240. CloseLine compares
    // it with the next box.
    const float room = static_cast<float>(contentRight_ - x.GetRight()) - NonNegative(x.GetMarginRight(false));
    row->freeRight = std::min(row->freeRight, static_cast<std::int32_t>(room));
    row->lastMemberMinWidth = x.IsWidthMin() ? 1 : 0;
    x.SetFloatLeft(row->members.size() >= 2);
    x.divCount = row->multiMember;
    // Undoes the right margin an earlier run wrote for an overflowing float, so that
    // PlaceRightOverflow decides afresh from the current position.
    if (x.rightOverflow != 0) {
        x.rightOverflow = 0;
        x.margins.right.Clear();
    }
    bool armDisplay = false;
    if (previous && !SameRow(*previous, row->rowId)) {
        armDisplay = CloseLine(x, *row, *previous);
        // The line was just closed, so PlaceMargins must see x as the first box of its line.
        previous = nullptr;
    }
    if (x.parent && x.GetLeft() < x.parent->GetContentLeft()) {
        // Out past the content's left edge it still takes its line: what
        // follows starts below it.
        PlaceMargins(x, *row, previous);
        x.margins.left.unit = UnitCode::Px;
        // Replaces the left margin PlaceMargins just stored with one measured from the content
        // edge: a box at 70 in content starting at 100 gets -30 pixels.
        StoreMargin(x.margins.left, x.GetLeft() - x.parent->GetContentLeft());
        return;
    }
    // Bit 4 may stem from an earlier run, so it is dropped here and set again at the end only if
    // the rule still holds.
    if (x.displayBits > 1)
        x.displayBits &= ~4;
    PlaceMargins(x, *row, previous);
    PlaceRightOverflow(x);
    const bool whollyLeft = x.parent && x.GetRight() <= x.parent->GetContentLeft();
    if (!whollyLeft)
        leftFloatsEdge_ = std::max(leftFloatsEdge_,
            static_cast<float>(x.GetRight()) + NonNegative(x.GetMarginRight(false)));
    if (armDisplay && !x.IsFloating() && x.IsContentSized())
        x.displayBits |= 4;
}

// X starts a new line: the previous row is closed. True when the display
// rule is armed for X.
bool CElementTreeOps::CloseLine(CElemeBaseAttrModel& x, CRowIdEntry& row, const CElemeBaseAttrModel& previous)
{
    // Taken before lineTop_ moves on, since it is the height of the line being closed.
    const float height = lineBottom_ - lineTop_;
    if (CRowIdEntry* previousRow = FindRow(previous)) {
        previousRow->lastElement = previous.GetId();
        previousRow->lineHeight = static_cast<std::int32_t>(height);
        const float needed = static_cast<float>(x.GetWidth()) + NonNegative(x.GetMarginLeft())
            + NonNegative(x.GetMarginRight(false));
        // Both rows hold one minimum-width box, and x would fit in the space beside the previous
        // one: 300 free against 200 wide plus margins of 10 and 10. Clearing lastMemberMinWidth
        // keeps the following row from being matched against this one in turn.
        if (row.multiMember == 0 && x.IsWidthMin() && previousRow->lastMemberMinWidth != 0
            && row.members.size() == 1 && previousRow->members.size() == 1
            && static_cast<float>(previousRow->freeRight) >= needed) {
            row.multiMember = 1;
            row.lastMemberMinWidth = 0;
        }
    }
    // A row of floats is written in a wrapper that holds its floats (its own
    // formatting context), so the next line starts at the last box's bottom
    // even where a negative margin pulled that box up beside the floats.
    lineTop_ = lineBottom_;
    leftFloatsEdge_ = static_cast<float>(contentLeft_);
    pending_.wrapLimit = static_cast<float>(contentLeft_);
    pending_.wrapped = false;
    // A previous box that already has bit 4 does not arm the next. Of three unfloated
    // content-sized boxes on lines of their own, the second gets the bit and the third does not.
    return !previous.IsFloating() && previous.IsContentSized() && (previous.displayBits & 4) == 0;
}

void CElementTreeOps::PlaceMargins(CElemeBaseAttrModel& x, CRowIdEntry& row, const CElemeBaseAttrModel* previous)
{
    if (!previous) {
        row.autoHeight = 0;
        leftFloatsEdge_ = static_cast<float>(contentLeft_);
    }
    // A browser puts a box floating left beyond every earlier left float of
    // its line, not only the one before it (that one may have been pulled
    // back by a negative margin); the boxes floating right stand aside.
    const float leftReference = leftFloatsEdge_;
    if (x.IsHeightAuto())
        row.autoHeight = 1;
    // Measured from the right margin edge of the earlier left floats. With content at 100, a box
    // from 120 to 220 gets 20 and, with a right margin of 10, moves the edge to 230; a next box at
    // 250 gets 20 again.
    StoreMargin(x.margins.left, static_cast<int>(static_cast<float>(x.GetLeft()) - leftReference));
    StoreMargin(x.margins.top, static_cast<int>(static_cast<float>(x.GetTop()) - lineTop_));
    // A block in the flow is followed from its own bottom, even when its
    // margin pulled it up beside what came before.
    const float bottom = static_cast<float>(x.GetBottom()) + NonNegative(x.GetMarginBottom());
    if (x.IsFloating())
        ExtendLine(x);
    else
        lineBottom_ = bottom;
}

void CElementTreeOps::PlaceRightOverflow(CElemeBaseAttrModel& x)
{
    const float end = static_cast<float>(x.GetRight()) + NonNegative(x.GetMarginRight(false));
    if (end <= static_cast<float>(contentRight_) || !x.IsFloatLeft())
        return;
    x.rightOverflow = 1;
    // The negative margin makes the float take less room, so it stays on its line: an end at 1000
    // against a content edge of 960 gives -40.
    float amount = static_cast<float>(contentRight_) - end;
    // A box starting past the edge is pulled back by its own far side. From 1000 to 1100 against
    // 960 it gets -140, or -200 when an earlier overflowing box of the line set the limit at 900.
    if (x.GetLeft() > contentRight_) {
        amount = pending_.wrapped ? -(static_cast<float>(x.GetRight()) - pending_.wrapLimit)
                                  : static_cast<float>(contentRight_ - x.GetRight());
    }
    x.margins.right.unit = UnitCode::Px;
    StoreMargin(x.margins.right, static_cast<int>(amount));
    // Only the first overflowing box of a line sets the limit; CloseLine resets it.
    if (!pending_.wrapped) {
        pending_.wrapLimit = static_cast<float>(x.GetLeft()) - NonNegative(x.GetMarginLeft());
        pending_.wrapped = true;
    }
}

void CElementTreeOps::JoinFloatRightRow(CElemeBaseAttrModel& x, CElemeBaseAttrModel* previous)
{
    if (!previous) {
        if (CRowIdEntry* row = FindRow(x)) {
            row->autoHeight = 0;
            row->multiMember = 1;
        }
        x.divCount = 1;
    }
    pending_.members.push_back(&x);
    pending_.rowId = x.rowId;
    // Decided by the first member and then kept. It stays false when boxes of the same row precede
    // the right floats, which then share the line top of those boxes.
    if (!pending_.newLine)
        pending_.newLine = !previous || !SameRow(*previous, pending_.rowId);
    JoinRow(previous, x);
}

void CElementTreeOps::CompleteFloatRightRow()
{
    if (pending_.members.empty())
        return;
    if (pending_.newLine)
        lineTop_ = lineBottom_;
    bool anyAutoHeight = false;
    int leftLimit = INT_MAX;
    const CElemeBaseAttrModel* right = nullptr;
    const bool several = pending_.members.size() >= 2;
    // Goes from the last member to the first, because each box's right margin is measured from the
    // neighbour on its right, which must have been placed already.
    for (auto it = pending_.members.rbegin(); it != pending_.members.rend(); ++it) {
        CElemeBaseAttrModel& y = **it;
        anyAutoHeight = anyAutoHeight || y.IsHeightAuto();
        y.SetFloatLeft(true);
        PlaceFloatRight(y, right, leftLimit);
        // A lone member ends up without the left float that was set while it was placed.
        y.SetFloatLeft(several);
        right = &y;
    }
    if (CRowIdEntry* row = FindRow(*pending_.members.front())) {
        row->lineHeight = static_cast<std::int32_t>(lineBottom_ - lineTop_);
        row->autoHeight = anyAutoHeight ? 1 : 0;
    }
    lineTop_ = lineBottom_;
    pending_.members.clear();
    pending_.rowId.clear();
    pending_.newLine = false;
}

void CElementTreeOps::PlaceFloatRight(CElemeBaseAttrModel& y, const CElemeBaseAttrModel* right, int& leftLimit)
{
    y.SetFloatLeft(true);
    y.rightOverflow = 0;
    if (y.parent && y.GetLeft() > y.parent->GetContentRight()) {
        y.margins.right.unit = UnitCode::Px;
        StoreMargin(y.margins.right, y.parent->GetContentRight() - y.GetRight());
        return;
    }
    float rightReference = static_cast<float>(contentRight_);
    if (right) {
        // A neighbour lying wholly past the content's right edge takes no room inside, so the
        // content edge stays the reference.
        const bool whollyBeyond = right->parent && right->GetLeft() >= right->parent->GetContentRight();
        if (!whollyBeyond)
            rightReference = static_cast<float>(right->GetLeft()) - NonNegative(right->GetMarginLeft());
    }
    // With the content edge at 960, a last box from 840 to 940 gets 20; the box before it, ending
    // at 800, gets 40 if its neighbour has no left margin.
    StoreMargin(y.margins.right, static_cast<int>(rightReference - static_cast<float>(y.GetRight())));
    StoreMargin(y.margins.top, static_cast<int>(static_cast<float>(y.GetTop()) - lineTop_));
    ExtendLine(y);
    y.leftOverflow = 0;
    if (y.GetLeft() >= contentLeft_)
        return;
    y.leftOverflow = 1;
    y.margins.left.unit = UnitCode::Px;
    // INT_MAX means no box of this row has overflowed on the left yet. In content starting at 100,
    // a first box from 60 to 160 gets -40 and, with a right margin of 20, sets the limit to 180; a
    // next one at -30 gets -210.
    StoreMargin(y.margins.left, y.GetLeft() - (leftLimit == INT_MAX ? contentLeft_ : leftLimit));
    if (leftLimit == INT_MAX)
        leftLimit = static_cast<int>(static_cast<float>(y.GetRight()) + NonNegative(y.GetMarginRight(false)));
}

// A left-floating box is given a pixel width unit and loses its centring. What it had is kept in
// floatSaved, first for the Max width and second for the centring, and put back once the box no
// longer floats left.
void CElementTreeOps::ApplyFloatSavedState(CElemeBaseAttrModel& x)
{
    if (!x.IsFloatLeft()) {
        if (x.floatSaved) {
            if (x.floatSaved->first != 0)
                x.width.unit = UnitCode::Max;
            if (x.floatSaved->second != 0)
                x.centred = true;
            x.floatSaved.reset();
        }
        return;
    }
    const bool wasMax = x.width.unit == UnitCode::Max;
    const bool wasCentred = x.centred;
    if (wasMax)
        x.width.unit = UnitCode::Px;
    x.centred = false;
    // Saved only when something was changed: a second run finds Px and no centring, and must not
    // replace the saved pair with zeros.
    if (wasMax || wasCentred)
        x.floatSaved = std::make_unique<CIntPair>(CIntPair{wasMax ? 1 : 0, wasCentred ? 1 : 0});
}

void CElementTreeOps::ApplyTopMarginRule(CElemeBaseAttrModel& x, bool first)
{
    // The margin hints concern the container's first child only, so a later child drops its pair,
    // which it may still hold from having been first.
    if (!first) {
        x.secondSizingPair.reset();
        return;
    }
    UpdateFirstChildMarginHints(x);
    UpdateParentMarginHints(x);
}

// The content width goes along as the reference for the conversion, so LayoutSiblings must have
// set it.
void CElementTreeOps::StoreMargin(CUnitValue& margin, int pixels)
{
    SetUnitValueFromPixels(margin, pixels, contentWidth_);
}

void CElementTreeOps::ExtendLine(const CElemeBaseAttrModel& element)
{
    const float bottom = static_cast<float>(element.GetBottom()) + NonNegative(element.GetMarginBottom());
    // The maximum keeps a short box from raising the line's bottom above a taller one beside it.
    lineBottom_ = std::max(lineBottom_, bottom);
}
