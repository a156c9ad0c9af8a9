/*
 * Measures how much room an element takes in its row, as a width and a height. ComputeHideDelta
 * finds the element among its siblings, takes the gap on the side it is laid out from, and lets
 * RowExtraHeight compare its bottom edge with the rest of the row.
 */
#include "model/helpers/HideDelta.h"

#include <algorithm>
#include <iterator>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CPageSide.h"

namespace {

int Pixels(const CUnitValue& length)
{
    return static_cast<int>(length.pixel);
}

int NotNegative(const CUnitValue& length)
{
    return std::max(0, Pixels(length));
}

bool SameRow(const CElemeBaseAttrModel* sibling, const CElemeBaseAttrModel& element)
{
    return sibling && sibling->rowId == element.rowId;
}

int LeftGapInRow(const CElemeBaseAttrModel& element, const CElemeBaseAttrModel* before)
{
    // With the previous element ending at 100 with a right margin of 10, and this one starting at
    // 120, the gap is 10.
    if (SameRow(before, element))
        return element.GetLeft() - (before->GetRight() + NotNegative(before->margins.right));
    return element.GetLeft() - (element.parent ? element.parent->GetContentLeft() : 0);
}

int RightGapInRow(const CElemeBaseAttrModel& element, const CElemeBaseAttrModel* after)
{
    if (SameRow(after, element))
        return after->GetLeft() - Pixels(after->margins.left) - element.GetRight();
    const int edge = element.parent ? element.parent->GetContentRight() : (element.page ? element.page->width : 0);
    return edge - element.GetRight();
}

int RowExtraHeight(const CElemeBaseAttrModel& element, const CElementList& siblings)
{
    const int own = element.GetBottom() + Pixels(element.margins.bottom);
    bool inRow = false;
    int lowest = 0;
    bool others = false;
    for (const CElemeBaseAttrModel* sibling : siblings) {
        if (!SameRow(sibling, element)) {
            // A row is one unbroken run of siblings, so the first outsider after it ends the
            // search.
            if (inRow)
                break;
            continue;
        }
        inRow = true;
        if (sibling == &element)
            continue;
        const int bottom = sibling->GetBottom() + Pixels(sibling->margins.bottom);
        // The first other member sets the value outright, so the initial 0 cannot hide a negative
        // bottom edge.
        lowest = others ? std::max(lowest, bottom) : bottom;
        others = true;
    }
    if (!others)
        return element.GetHeight() + Pixels(element.margins.top) + Pixels(element.margins.bottom);
    // A bottom edge at 80 against 60 for the others gives 20; an element that does not reach below
    // them gives 0.
    return own > lowest ? own - lowest : 0;
}

}

CIntPair ComputeHideDelta(const CElemeBaseAttrModel& element, CPageSide* view)
{
    static const CElementList kNone;
    // With neither parent nor view the list is empty: both neighbours are null and the height is
    // the element's own with margins.
    const CElementList& siblings = element.parent ? element.parent->children : (view ? view->GetElements() : kNone);
    const auto at = siblings.Find(&element);
    const CElemeBaseAttrModel* before = at != siblings.end() && at != siblings.begin() ? *std::prev(at) : nullptr;
    const CElemeBaseAttrModel* after = at != siblings.end() && std::next(at) != siblings.end() ? *std::next(at) : nullptr;
    // The right margin is added only to the left gap, because the gap to the right already spans
    // it.
    const int gap = element.arrangement == Arrangement::FloatRight
        ? RightGapInRow(element, after)
        : LeftGapInRow(element, before) + NotNegative(element.margins.right);
    return {element.GetWidth() + gap, RowExtraHeight(element, siblings)};
}
