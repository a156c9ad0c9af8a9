/*
 * Works out how far each selected element must go and carries the moves out through the selection.
 * The arranging methods note the selection's bounds as the first dirty area, compute all
 * differences from the positions before anything moves, and hand them to Arrange, which drags the
 * elements one by one, records one history action and calls Finish. StretchToParent does its own
 * move and resize but ends in Finish too. Dragging leaves a single element selected, so Finish has
 * to restore the selection. Geometry snapshots are taken before the first move and dropped on
 * paths that give up afterwards.
 */
#include "canvas/CElemeAlign.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"

namespace {

constexpr int kSelectionChanged = 2;

const wchar_t kCentredWarning[] = L"当前选择的元素中含有”居中对齐“的元素，该元素将不会参与当前操作！";
const wchar_t kCentredRefusal[] = L"当前选择的元素中含有”居中对齐“的元素，无法进行当前操作！";

bool HasCentred(const CElementList& elements)
{
    return std::any_of(elements.begin(), elements.end(), [](const CElemeBaseAttrModel* e) { return e->centred; });
}

// The default branch stands for the bottom, so callers rule out unknown sides with IsKnownSide
// first.
int EdgeOf(const CElemeBaseAttrModel& element, int side)
{
    switch (side) {
    case CElemeAlign::kSideLeft: return element.GetLeft();
    case CElemeAlign::kSideTop: return element.GetTop();
    case CElemeAlign::kSideRight: return element.GetRight();
    default: return element.GetBottom();
    }
}

int ContentEdgeOf(const CElemeBaseAttrModel& element, int side)
{
    switch (side) {
    case CElemeAlign::kSideLeft: return element.GetContentLeft();
    case CElemeAlign::kSideTop: return element.GetContentTop();
    case CElemeAlign::kSideRight: return element.GetContentRight();
    default: return element.GetContentBottom();
    }
}

bool IsKnownSide(int side)
{
    return side == CElemeAlign::kSideLeft || side == CElemeAlign::kSideTop || side == CElemeAlign::kSideRight ||
           side == CElemeAlign::kSideBottom;
}

bool IsHorizontalSide(int side)
{
    return side == CElemeAlign::kSideLeft || side == CElemeAlign::kSideRight;
}

CActionTypese::Entry MoveAlong(CElemeBaseAttrModel* element, int side, int delta)
{
    return IsHorizontalSide(side) ? CActionTypese::Entry{element, delta, 0} : CActionTypese::Entry{element, 0, delta};
}

}

CPageSelection& CElemeAlign::Selection() const
{
    return view_->GetSelection();
}

bool CElemeAlign::CollectSelection(bool warn, CElementList& out) const
{
    out = Selection().GetList();
    // A centred element selected alone raises no question. Callers set warn only for the left and
    // right sides, so vertical alignment never asks.
    if (!warn || out.size() <= 1 || !HasCentred(out))
        return true;
    const os::Prompt prompt{.text = kCentredWarning, .type = os::kPromptOkCancel, .style = os::PromptStyle::Plain};
    return os::AskUser(prompt) == os::PromptAnswer::Ok;
}

bool CElemeAlign::CollectSorted(Direction direction, CElementList& out) const
{
    out = Selection().GetList();
    // Taken before the refusal below, so that path has to reset them again.
    for (CElemeBaseAttrModel* element : out)
        element->SaveGeometrySnapshot();
    if (direction == Direction::Horizontal && HasCentred(out)) {
        os::AskUser({.text = kCentredRefusal, .type = os::kPromptOk, .style = os::PromptStyle::Plain});
        for (CElemeBaseAttrModel* element : out)
            element->geometrySnapshot.reset();
        return false;
    }
    const bool horizontal = direction == Direction::Horizontal;
    std::vector<CElemeBaseAttrModel*> sorted(out.begin(), out.end());
    // Stable, so elements with the same left or top keep their selection order.
    std::stable_sort(sorted.begin(), sorted.end(),
        [horizontal](const CElemeBaseAttrModel* a, const CElemeBaseAttrModel* b) {
            return horizontal ? a->GetLeft() < b->GetLeft() : a->GetTop() < b->GetTop();
        });
    out = CElementList(sorted.begin(), sorted.end());
    return true;
}

void CElemeAlign::AlignEdges(int side)
{
    if (!IsKnownSide(side))
        return;
    CElementList elements;
    if (!CollectSelection(IsHorizontalSide(side), elements) || elements.empty())
        return;
    const CIntRect dirty = Selection().GetBounds();
    // The first selected element sets the line and so gets a move of 0. With left edges at 40 and
    // 100 the moves are 0 and -60.
    const int target = EdgeOf(*elements.front(), side);
    Moves moves;
    for (CElemeBaseAttrModel* element : elements) {
        element->SaveGeometrySnapshot();
        moves.push_back(MoveAlong(element, side, target - EdgeOf(*element, side)));
    }
    Arrange(elements, moves, dirty);
}

void CElemeAlign::AlignToParent(int side)
{
    if (!IsKnownSide(side))
        return;
    CElementList elements;
    if (!CollectSelection(IsHorizontalSide(side), elements) || elements.empty())
        return;
    const CIntRect dirty = Selection().GetBounds();
    // The first element's parent serves for the whole selection, whatever parents the others have.
    // Without one the page stands in: 0 for left and top, its width or height for right and
    // bottom.
    const CElemeBaseAttrModel* parent = elements.front()->parent;
    int target = 0;
    if (parent)
        target = ContentEdgeOf(*parent, side);
    else if (side == kSideRight)
        target = view_->GetPageData().width;
    else if (side == kSideBottom)
        target = view_->GetPageData().height;
    Moves moves;
    for (CElemeBaseAttrModel* element : elements) {
        element->SaveGeometrySnapshot();
        moves.push_back(MoveAlong(element, side, target - EdgeOf(*element, side)));
    }
    Arrange(elements, moves, dirty);
}

void CElemeAlign::SpaceEvenly(Direction direction)
{
    const CIntRect dirty = Selection().GetBounds();
    CElementList elements;
    if (!CollectSorted(direction, elements))
        return;
    // A gap needs two elements; with one the division below would be by zero, and an empty list
    // has no first element to start from.
    if (elements.size() < 2) {
        for (CElemeBaseAttrModel* element : elements)
            element->geometrySnapshot.reset();
        return;
    }
    const bool horizontal = direction == Direction::Horizontal;
    auto start = [horizontal](const CElemeBaseAttrModel* e) { return horizontal ? e->GetLeft() : e->GetTop(); };
    auto end = [horizontal](const CElemeBaseAttrModel* e) { return horizontal ? e->GetRight() : e->GetBottom(); };
    int sum = 0;
    // Adds up the gaps between neighbours in sorted order; an overlap counts as negative.
    for (auto previous = elements.begin(), it = std::next(previous); it != elements.end(); previous = it++)
        sum += start(*it) - end(*previous);
    // Integer division drops the remainder, so the last element may shift slightly. Spans 0-10,
    // 30-40 and 45-60 have gaps of 20 and 5, which gives 12; the second then moves by -8 to 22-32
    // and the third by -1 to 44-59.
    const int gap = sum / int(elements.size() - 1);

    Moves moves{{elements.front(), 0, 0}};
    int previousEnd = end(elements.front());
    for (auto it = std::next(elements.begin()); it != elements.end(); ++it) {
        // Measured from where the previous element will end, since nothing has moved yet and the
        // elements still report their old positions.
        const int delta = gap - (start(*it) - previousEnd);
        moves.push_back(horizontal ? CActionTypese::Entry{*it, delta, 0} : CActionTypese::Entry{*it, 0, delta});
        previousEnd = end(*it) + delta;
    }
    Arrange(elements, moves, dirty);
}

void CElemeAlign::ButtTogether(Direction direction)
{
    const CIntRect dirty = Selection().GetBounds();
    CElementList elements;
    if (!CollectSorted(direction, elements))
        return;
    if (elements.empty())
        return;
    const bool horizontal = direction == Direction::Horizontal;
    Moves moves;
    int next = 0;
    bool first = true;
    for (CElemeBaseAttrModel* element : elements) {
        const int start = horizontal ? element->GetLeft() : element->GetTop();
        const int delta = first ? 0 : next - start;
        first = false;
        moves.push_back(horizontal ? CActionTypese::Entry{element, delta, 0} : CActionTypese::Entry{element, 0, delta});
        // The next element starts at this one's new end plus its right or bottom margin, cut to
        // whole pixels: a right edge of 100 and a margin of 10.6 put the next left edge at 110.
        // The next element's own left or top margin is not counted.
        const float end = horizontal ? float(element->GetRight() + delta) + element->GetMarginRight(false)
                                     : float(element->GetBottom() + delta) + element->GetMarginBottom();
        next = int(std::trunc(end));
    }
    Arrange(elements, moves, dirty);
}

void CElemeAlign::StretchToParent(int mode)
{
    CPageSelection& selection = Selection();
    CElemeBaseAttrModel* element = selection.GetFirst();
    if (!element || !element->parent)
        return;
    const CElemeBaseAttrModel& parent = *element->parent;
    CIntRect dirty = selection.GetBounds();
    element->SaveGeometrySnapshot();

    // These start out as a fit to the parent's full content height, which the other modes keep;
    // only kModeWidth sets them back to 0.
    int dh = parent.GetContentHeight() - element->GetHeight();
    int dy = parent.GetContentTop() - element->GetTop();
    int dx = 0;
    int dw = 0;
    bool resetWidth = false;
    bool resetHeight = true;
    // The high bit marks a key that is held down, which makes the returned value negative.
    const bool control = os::GetKeyState(os::VK_CONTROL) < 0;
    switch (mode) {
    case kModeHeightLeft:
        dx = parent.GetContentLeft() - element->GetLeft();
        // With Ctrl the element keeps its right edge.
        if (control && element->GetRight() > parent.GetContentLeft())
            dw = (element->GetRight() - parent.GetContentLeft()) - element->GetWidth();
        break;
    case kModeHeightRight:
        resetWidth = true;
        dx = parent.GetContentRight() - element->GetRight();
        // With Ctrl the element keeps its left edge.
        if (control && element->GetLeft() < parent.GetContentRight()) {
            // With the content's right edge at 400 and an element from 100 to 200, dx is 200 and
            // the width stays without Ctrl; with Ctrl dx is 0 and dw is 300 - 100 = 200.
            dw = (parent.GetContentRight() - element->GetLeft()) - element->GetWidth();
            dx = 0;
        }
        break;
    case kModeWidthHeight:
    case kModeWidth:
        resetWidth = true;
        dx = parent.GetContentLeft() - element->GetLeft();
        dw = parent.GetContentWidth() - element->GetWidth();
        if (mode == kModeWidth) {
            dh = 0;
            dy = 0;
            resetHeight = false;
        }
        break;
    case kModeHeight: break;
    // No action is recorded for an unknown mode, so the snapshot is dropped as well.
    default: element->geometrySnapshot.reset(); return;
    }
    // Comes after the differences were taken from the current geometry. The history gets the flags
    // even where the value was already 0.
    if (resetWidth && element->width.value != 0.0f)
        ResetUnitValue(&element->width, element->width.unit);
    if (resetHeight && element->height.value != 0.0f)
        ResetUnitValue(&element->height, element->height.unit);

    const bool resize = dw != 0 || dh != 0;
    // The move runs first, so the resize starts from the final top left corner and drags the
    // opposite one. When a resize follows, layout after the move is left out.
    if (dx != 0 || dy != 0)
        MoveOne(element, dx, dy, !resize, dirty);
    if (resize) {
        selection.Clear(false);
        selection.Add(element, false);
        selection.ResizeBy(CPageSelection::kHandleBottomRight, float(dw), float(dh), false);
        CIntRect out;
        selection.EndDrag(out, false);
        dirty = UnionRects(dirty, out);
    }
    view_->GetHistory().AddTypesetToFatherWH(element, dx, dy, dw, dh, resetWidth ? 1 : 0, resetHeight ? 1 : 0);
    Finish({element}, dirty);
}

// Leaves the selection holding only this element, so callers must end with Finish. Clearing first
// keeps the other selected elements from being dragged along.
void CElemeAlign::MoveOne(CElemeBaseAttrModel* element, int dx, int dy, bool last, CIntRect& dirty)
{
    CPageSelection& selection = Selection();
    selection.Clear(false);
    selection.Add(element, false);
    CDragOptions options;
    options.layoutAfterDrag = last;
    selection.MoveBy(float(dx), float(dy), options);
    CIntRect out;
    selection.EndDrag(out, false);
    dirty = UnionRects(dirty, out);
}

void CElemeAlign::Arrange(const CElementList& elements, const Moves& moves, CIntRect dirty)
{
    // Only the last real move lets the neighbours follow.
    std::size_t last = moves.size();
    // When every move is 0, last stays at moves.size() and nothing is dragged, though AddTypese is
    // still called with the full list.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (moves[i].dx != 0 || moves[i].dy != 0)
            last = i;
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (moves[i].dx != 0 || moves[i].dy != 0)
            MoveOne(moves[i].element, moves[i].dx, moves[i].dy, i == last, dirty);
    }
    view_->GetHistory().AddTypese(moves);
    Finish(elements, dirty);
}

// Elements are added back in the order given, which after SpaceEvenly and ButtTogether is the
// sorted order, not the one they were selected in.
void CElemeAlign::Finish(const CElementList& elements, CIntRect dirty)
{
    CPageSelection& selection = Selection();
    selection.Clear(false);
    for (CElemeBaseAttrModel* element : elements)
        selection.Add(element, false);
    // The bounds after the move join the old area, so both the places left and the places taken
    // are repainted.
    dirty = UnionRects(dirty, selection.GetBounds());
    view_->SetModifiedRect(dirty, true);
    view_->NotifySelection(kSelectionChanged);
}
