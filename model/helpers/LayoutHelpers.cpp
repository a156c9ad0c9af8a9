/*
 * Layout helpers for single elements: row id comparison, top-margin hints, bounds and insets. The
 * hints live in two places that must agree, the parent's firstSizingPair and the child's
 * secondSizingPair. The two Update functions decide whether a hint applies, and SetTopMarginHints
 * clears both pairs before it writes the new ones.
 */
#include "model/helpers/LayoutHelpers.h"

#include <algorithm>
#include <memory>

#include "model/CElemeBaseAttrModel.h"
#include "model/CIntPair.h"
#include "model/helpers/TextHelpers.h"

namespace {

int WholeTopMargin(const CElemeBaseAttrModel& element)
{
    return element.margins.top.intPart;
}

void RemoveHints(CElemeBaseAttrModel* parent, CElemeBaseAttrModel& child)
{
    if (parent)
        parent->firstSizingPair.reset();
    child.secondSizingPair.reset();
}

}

namespace {

wchar_t FoldAscii(wchar_t c)
{
    // Only A to Z are folded; other letters must match exactly in SameRowId.
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool HasOuterBlank(const std::wstring& text)
{
    return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
}

}

bool SameRowId(const std::wstring& a, const std::wstring& b)
{
    // Members of one row carry the same text: the common answer needs no
    // folding.
    if (a == b)
        return true;
    // Ids with blanks at either end go to the full comparison, since the length test below would
    // reject them too early.
    if (HasOuterBlank(a) || HasOuterBlank(b))
        return IsSameTextNoCase(a, b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

bool ChildTakesMarginHint(const CElemeBaseAttrModel& child)
{
    return !child.IsWidthMin() && !child.IsPositioned() && WholeTopMargin(child) != 0
        && child.arrangement != Arrangement::FloatRight && !child.IsFloatLeft();
}

bool ParentTakesMarginHint(const CElemeBaseAttrModel& parent)
{
    // One of these conditions is enough. The null test must come first, because the next one reads
    // through the padding pointer.
    return !parent.padding || parent.padding->top.pixel == 0.0f || parent.children.empty()
        || parent.GetBorderTopWidth() > 0 || parent.IsPositioned() || parent.IsWidthMin();
}

void UpdateFirstChildMarginHints(CElemeBaseAttrModel& element)
{
    // The caller must pass the first flowing child; this is not checked, and the parent's hint is
    // overwritten or removed on its behalf.
    CElemeBaseAttrModel* parent = element.parent;
    if (parent && ChildTakesMarginHint(element) && ParentTakesMarginHint(*parent)) {
        SetTopMarginHints(element);
        return;
    }
    RemoveHints(parent, element);
}

void UpdateParentMarginHints(CElemeBaseAttrModel& element)
{
    CElemeBaseAttrModel* first = FindFirstFlowChild(element);
    if (ParentTakesMarginHint(element)) {
        // If the element qualifies but its child does not, both pairs stay as they are.
        if (first && ChildTakesMarginHint(*first))
            SetTopMarginHints(*first);
        return;
    }
    element.firstSizingPair.reset();
    if (first)
        first->secondSizingPair.reset();
}

void SetTopMarginHints(CElemeBaseAttrModel& child)
{
    CElemeBaseAttrModel* parent = child.parent;
    RemoveHints(parent, child);
    if (!parent)
        return;
    // Three cases follow. A child that neither stretches nor is centred gets a hint alone;
    // otherwise a parent of that sort gets one alone; otherwise both get one.
    if (child.GetWidthSizing() != WidthSizing::Stretch && !child.centred) {
        child.secondSizingPair = std::make_unique<CIntPair>(CIntPair{0, TopMarginHintMode::InlineBlock});
        return;
    }
    parent->firstSizingPair = std::make_unique<CIntPair>();
    if (parent->GetWidthSizing() != WidthSizing::Stretch && !parent->centred) {
        parent->firstSizingPair->second = TopMarginHintMode::InlineBlock;
        return;
    }
    parent->firstSizingPair->second = TopMarginHintMode::ReduceHeight;
    child.secondSizingPair = std::make_unique<CIntPair>();
    // A margin of 12 gives the parent (12, ReduceHeight) and the child the mode Carried. A margin
    // of -5 gives the parent (1, ReduceHeight) and the child NegativeCarried.
    const int top = WholeTopMargin(child);
    if (top < 0) {
        parent->firstSizingPair->first = 1;
        child.secondSizingPair->second = TopMarginHintMode::NegativeCarried;
    } else {
        parent->firstSizingPair->first = top;
        child.secondSizingPair->second = TopMarginHintMode::Carried;
    }
}

// Gives null when there are no children or all are positioned.
CElemeBaseAttrModel* FindFirstFlowChild(const CElemeBaseAttrModel& element)
{
    for (CElemeBaseAttrModel* child : element.children) {
        if (!child->IsPositioned())
            return child;
    }
    return nullptr;
}

CIntRect GetElementBounds(const CElemeBaseAttrModel& element)
{
    if (!element.parent)
        return element.GetRect();
    // Offsets are cut to whole pixels before the size is added, so the box keeps its exact width
    // and height: 10.7 with width 100 gives 10 to 110.
    const int left = static_cast<int>(element.GetOffsetX());
    const int top = static_cast<int>(element.GetOffsetY());
    return {left, top, left + element.GetWidth(), top + element.GetHeight()};
}

int AccumulateRightInsets(const CElemeBaseAttrModel* element, int fallback, int& sum)
{
    // The walk starts at the element itself and adds to whatever `sum` already holds. The ancestor
    // that ends it adds no insets.
    for (; element; element = element->parent) {
        if (element->GetWidthSizing() != WidthSizing::Shrink)
            return element->GetContentRight();
        // The fraction is dropped at every level: two levels of 2.5 give 2 and then 4, not 5.
        sum = static_cast<int>(static_cast<float>(sum) + element->GetPaddingRight()
            + static_cast<float>(element->GetBorderRightWidth()));
    }
    return fallback;
}

int AccumulateLeftInsets(const CElemeBaseAttrModel* element, int fallback, int& sum)
{
    for (; element; element = element->parent) {
        if (element->GetWidthSizing() != WidthSizing::Shrink)
            return element->GetContentLeft();
        sum = static_cast<int>(static_cast<float>(sum) + element->GetPaddingLeft()
            + static_cast<float>(element->GetBorderLeftWidth()));
    }
    return fallback;
}

int NonNegativeWhole(float value)
{
    // 2.9 gives 2 and -3 gives 0.
    return static_cast<int>(std::max(value, 0.0f));
}

bool IsOpenOffset(const CUnitValue& side)
{
    return side.unit == UnitCode::Unset || side.unit == UnitCode::None;
}
