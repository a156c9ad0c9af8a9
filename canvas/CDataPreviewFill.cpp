/*
 * Fills bound elements with sample values and later takes them out again. ApplyRow walks down the
 * tree and passes list elements to FillList, which clones the first child for each further row,
 * places the copy and calls ApplyRow on it, so nested lists are filled by the same recursion.
 * Copies carry a preview mark, and RestoreList relies on it to tell them from the children it
 * keeps. Layout work gathers in the page's queue, which must run before elements are deleted and
 * again once a fill or restore is done. Without a view the tree is still edited, but nothing is
 * queued through the view or repainted.
 */
#include "canvas/CDataPreviewFill.h"

#include <algorithm>

#include "canvas/CPageView.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CTEventQueue.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

namespace {

bool IsBoundAsList(const CElemeBaseAttrModel& element)
{
    return element.dataBinding && element.dataBinding->mode == BindingMode::List;
}

bool HasDataTemplate(const CElemeBaseAttrModel& element)
{
    return !element.dataTextTemplate.empty() || !element.imageDataTemplate.empty();
}

void SetDataMarkTree(CElemeBaseAttrModel& element, bool marked)
{
    element.SetDataMark(marked);
    for (CElemeBaseAttrModel* child : element.children)
        SetDataMarkTree(*child, marked);
}

// A copy of CloneElementList stands where its source is drawn and shows
// what it shows, under an id of its own.
void MarkCopy(CElemeBaseAttrModel& copy, const CElemeBaseAttrModel& from)
{
    const CIntRect rect = from.GetRect();
    copy.SetRect(rect.left, rect.top, rect.right, rect.bottom);
    copy.offsetInParent = from.GetOffsetInParent();
    copy.SetText(from.GetText());
    copy.elementId = NewGuidId();
    copy.SetPreviewCopy(true);
    copy.SetDataMark(true);
}

// Pairs copies with sources by position, so both lists must have the same order and length; the
// source iterator is not checked against its end. Each copy is linked to its copied parent before
// the recursion goes one level deeper.
void MarkCopies(CElementList& copies, const CElementList& sources, CElemeBaseAttrModel& parent)
{
    auto source = sources.begin();
    for (CElemeBaseAttrModel* copy : copies) {
        const CElemeBaseAttrModel& from = **source++;
        MarkCopy(*copy, from);
        copy->parent = &parent;
        copy->parentId = parent.elementId;
        MarkCopies(copy->children, from.children, *copy);
    }
}

// MoveBy moves the draw objects below the element; a fresh copy has none
// yet, so its descendants' own rectangles move too.
void ShiftDescendantRects(CElemeBaseAttrModel& element, int dx, int dy)
{
    for (CElemeBaseAttrModel* child : element.children) {
        const CIntRect r = child->outerRect;
        child->outerRect = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        ShiftDescendantRects(*child, dx, dy);
    }
}

void MoveCopy(CElemeBaseAttrModel& copy, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    copy.MoveBy(dx, dy);
    ShiftDescendantRects(copy, dx, dy);
}

// Cuts off the fraction, so 10.9 becomes 10.
int PixelsOf(float value) { return static_cast<int>(value); }

}

CDataPreviewFill::CDataPreviewFill(CPageView* view) : view_(view), layout_(view) {}

void CDataPreviewFill::FillPage(CElementList& elements, const ValueMap& map)
{
    for (CElemeBaseAttrModel* element : elements)
        ApplyRow(*element, map);
    if (!view_)
        return;
    // One run after all elements are filled settles the layout events of the whole page together.
    view_->GetQueue().Run();
    view_->SetModified(true);
}

void CDataPreviewFill::FillRecord(CElemeBaseAttrModel& element, const ValueMap& map)
{
    ApplyRow(element, map);
    if (!view_)
        return;
    CTEventQueue& queue = view_->GetQueue();
    // The bounds are read before the queue runs, so the area the selection covered beforehand is
    // repainted as well as what the layout touched.
    CIntRect bounds = view_->GetSelection().GetBounds();
    if (queue.Run())
        bounds = UnionDirtyRect(bounds, queue.GetDirtyRect());
    view_->SetModifiedRect(bounds, true);
}

void CDataPreviewFill::ApplyRow(CElemeBaseAttrModel& element, const ValueMap& map)
{
    if (IsBoundAsList(element)) {
        // No repaint is asked for here, as the outer caller marks the page once the whole fill is
        // done.
        FillList(element, map, false);
        return;
    }
    std::unique_ptr<ValueMap> own;
    if (element.dataBinding && !element.dataBinding->sampleRows.empty())
        own = std::make_unique<ValueMap>(RowMap(element.dataBinding->sampleRows.front(), map));
    // The element's own template is filled from the map it was given; its first sample row is
    // meant for the children alone.
    if (HasDataTemplate(element) && view_)
        view_->GetQueue().ApplyDataText(&element, map);
    const ValueMap& childMap = own ? *own : map;
    for (CElemeBaseAttrModel* child : element.children)
        ApplyRow(*child, childMap);
}

// insert leaves existing keys alone: a row {name: A} merged with {name: B, id: 7} gives {name: A,
// id: 7}. Values from outer levels thus reach the inner templates unless the row names them
// itself.
CDataPreviewFill::ValueMap CDataPreviewFill::RowMap(const ValueMap& row, const ValueMap& given)
{
    ValueMap merged = row;
    merged.insert(given.begin(), given.end());  // the row's own values win
    return merged;
}

void CDataPreviewFill::FillList(CElemeBaseAttrModel& list, const ValueMap& map, bool repaint)
{
    if (!list.dataBinding || list.children.empty())
        return;
    // Copies of an earlier fill go first, so filling twice does not pile up rows. This also
    // happens when the binding has no sample rows.
    DropAllButFirst(list);
    CElemeBaseAttrModel& first = *list.children.front();
    const CDataSourceBinding& binding = *list.dataBinding;
    const bool flow = binding.itemsFloatLeft != 0;
    if (!binding.sampleRows.empty()) {
        // The steps are measured before the first row's values go into the child, and they hold
        // for all rows.
        const Measures m = Measure(list, first, flow);
        SetDataMarkTree(first, true);
        ApplyRow(first, RowMap(binding.sampleRows.front(), map));
        first.SetFloatLeft(flow);
        layout_.StartNewRow(first);
        CElemeBaseAttrModel* starter = &first;
        int used = m.columnStep;
        int column = 1;
        int line = 0;
        int lineOffset = 0;
        for (std::size_t i = 1; i < binding.sampleRows.size(); ++i) {
            CElemeBaseAttrModel& copy = AppendCopy(list, first);
            if (!flow) {
                // A copy starts out on top of the first child, so its shift is counted from there:
                // with a step of 50, the row at index 2 moves down by 100.
                MoveCopy(copy, 0, m.verticalStep * static_cast<int>(i));
                layout_.StartNewRow(copy);
            } else if (m.availableWidth < used + m.columnStep) {
                layout_.StartNewRow(copy);
                lineOffset = m.verticalStep * ++line;
                MoveCopy(copy, 0, lineOffset);
                // The copy that opens a line becomes the one whose row the following copies join.
                starter = &copy;
                column = 1;
                used = m.columnStep;
            } else {
                MoveCopy(copy, m.columnStep * column, lineOffset);
                ++column;
                used += m.columnStep;
                copy.rowId = starter->rowId;
                layout_.JoinRow(starter, copy);
            }
            ApplyRow(copy, RowMap(binding.sampleRows[i], map));
        }
    }
    // Needed even without sample rows, since dropping children may already have changed the list's
    // content.
    layout_.QueueFirstChildRelayout(list);
    // Copies reach below the list and earlier ones may have reached further:
    // the whole page is painted again.
    if (repaint && view_)
        view_->SetModified(true);
}

CDataPreviewFill::Measures CDataPreviewFill::Measure(const CElemeBaseAttrModel& list,
                                                     const CElemeBaseAttrModel& first, bool flow)
{
    Measures m;
    // Measured from the list's top rather than the child's, so the gap above the first child
    // repeats between rows: list top 100 and child bottom 150 give a step of 50.
    m.verticalStep = first.GetBottom() - list.GetTop();
    m.columnStep = PixelsOf(first.GetWidth() + first.GetMarginRight(true) + first.GetMarginLeft());
    if (!flow)
        return m;
    if (!list.IsWidthMin()) {
        m.availableWidth = PixelsOf(list.GetWidth() - list.GetPaddingLeftRight()) - list.GetBorderLeftRight();
        return m;
    }
    // A list with minimal width has no width of its own to wrap at, so the room runs from its left
    // edge to the inner right edge of its outermost ancestor. An inner edge at 790, list paddings
    // of 20, a left edge at 100 and a border of 1 leave 669.
    const CElemeBaseAttrModel* outer = &list;
    while (outer->parent)
        outer = outer->parent;
    const int innerRight = outer != &list ? PixelsOf(outer->GetRight() - outer->GetBorderRightWidth() -
                                                     outer->GetPaddingRight())
                                          : list.GetRight() - list.GetBorderRightWidth();
    m.availableWidth = PixelsOf(innerRight - list.GetPaddingLeftRight()) - list.GetLeft() - list.GetBorderLeftWidth();
    return m;
}

void CDataPreviewFill::DropAllButFirst(CElemeBaseAttrModel& list)
{
    if (list.children.size() > 1)
        SettleQueue();
    while (list.children.size() > 1) {
        CElemeBaseAttrModel* extra = list.children.back();
        // The pointer leaves the list before the element is deleted, so the list does not hold a
        // freed child.
        list.children.pop_back();
        DeleteCopy(extra);
    }
}

CElemeBaseAttrModel& CDataPreviewFill::AppendCopy(CElemeBaseAttrModel& list, const CElemeBaseAttrModel& first)
{
    // CloneElement gives the copy its source's parent; the links are then set to the list that
    // adopted it.
    CElemeBaseAttrModel* copy = AdoptChild(CloneElement(first), list);
    copy->parent = &list;
    copy->parentId = list.elementId;
    return *copy;
}

std::unique_ptr<CElemeBaseAttrModel> CDataPreviewFill::CloneElement(const CElemeBaseAttrModel& element)
{
    // The cast is there because the list type holds non-const pointers; the source is only meant
    // to be read.
    const CElementList source{const_cast<CElemeBaseAttrModel*>(&element)};
    CElementList copies;
    CloneElementList(&copies, &source);
    std::unique_ptr<CElemeBaseAttrModel> copy = TakeElement(copies.front());
    // With its states: the copy is shown as its source is.
    CopyElementAttrs(copy.get(), &element, true);
    // Comes after the attributes are copied, so the new id, the rectangle and the marks have the
    // last word. Descendants are marked separately by MarkCopies.
    MarkCopy(*copy, element);
    copy->parent = element.parent;
    copy->parentId = element.parentId;
    MarkCopies(copy->children, element.children, *copy);
    return copy;
}

void CDataPreviewFill::DeleteCopy(CElemeBaseAttrModel* copy)
{
    // The selection must let go of the element first, or it could keep a pointer to freed memory.
    if (view_)
        view_->GetSelection().Remove(copy);
    DeleteElement(copy);
}

void CDataPreviewFill::ResetText(CElemeBaseAttrModel& element)
{
    if (element.dataTextTemplate.empty())
        return;
    element.SetText(element.dataTextTemplate);
    if (view_)
        view_->GetQueue().PostTextChangeIfContentSized(&element, false);
}

// Events still queued for elements about to be deleted would run on freed
// elements: the queue runs first.
void CDataPreviewFill::SettleQueue()
{
    if (view_)
        view_->GetQueue().Run();
}

void CDataPreviewFill::RestoreList(CElemeBaseAttrModel& list)
{
    SettleQueue();
    // Children to keep are gathered aside and replace the list after the loop, so deleting copies
    // does not disturb the iteration. A copy goes without a restore of its subtree.
    CElementList kept;
    for (CElemeBaseAttrModel* child : list.children) {
        if (child->IsPreviewCopy()) {
            DeleteCopy(child);
            continue;
        }
        kept.push_back(child);
        SetDataMarkTree(*child, false);
        ResetText(*child);
        RestoreTree(child->children);
    }
    list.children = std::move(kept);
    if (!list.children.empty())
        layout_.QueueFirstChildRelayout(list);
}

void CDataPreviewFill::RestoreTree(CElementList& elements)
{
    for (CElemeBaseAttrModel* element : elements) {
        if (IsBoundAsList(*element)) {
            RestoreList(*element);
            // RestoreList has already gone through the children it kept, so the walk does not
            // enter them a second time.
            continue;
        }
        ResetText(*element);
        RestoreTree(element->children);
    }
}

void CDataPreviewFill::RestoreElement(CElemeBaseAttrModel& element)
{
    RestoreList(element);
    if (!view_)
        return;
    // RestoreList only queues the new layout; this run carries it out before the page is marked
    // for repaint.
    view_->GetQueue().Run();
    // The removed copies lay below the list, outside any bounds it has now.
    view_->SetModified(true);
}

void CDataPreviewFill::RestorePage()
{
    if (!view_)
        return;
    RestoreTree(view_->GetElements());
    view_->GetQueue().Run();
    view_->SetModified(true);
}
