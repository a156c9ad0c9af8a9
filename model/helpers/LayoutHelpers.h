#pragma once
// Element-level layout helpers shared by the flow, the page model and the
// stylesheet writer: the top-margin hints of a first flowing child and its
// parent, an element's bounds in its parent, and the insets of
// shrink-to-content ancestors.
#include <cstdint>
#include <string>

#include "model/CIntRect.h"

class CElemeBaseAttrModel;
class CUnitValue;

// Modes of a top-margin hint (value, mode).
struct TopMarginHintMode {
    static constexpr std::int32_t ReduceHeight = 0;  // parent: height less the value
    static constexpr std::int32_t InlineBlock = 2;   // written as shrink-to-content
    static constexpr std::int32_t NegativeCarried = 3;
    static constexpr std::int32_t Carried = 4;
};

// A length in whole pixels, a negative one counting as 0.
int NonNegativeWhole(float value);
// A position side that leaves the element where the flow puts it (unset or none).
bool IsOpenOffset(const CUnitValue& side);

// Whether two layout-row ids name the same row (IsSameTextNoCase), without
// allocating in the common case of ids that differ or match exactly.
bool SameRowId(const std::wstring& a, const std::wstring& b);

bool ChildTakesMarginHint(const CElemeBaseAttrModel& child);
bool ParentTakesMarginHint(const CElemeBaseAttrModel& parent);
// The hints of the element as a first flowing child, and of its parent.
void UpdateFirstChildMarginHints(CElemeBaseAttrModel& element);
// The hints of the element as a parent, and of its first flowing child.
void UpdateParentMarginHints(CElemeBaseAttrModel& element);
void SetTopMarginHints(CElemeBaseAttrModel& child);
CElemeBaseAttrModel* FindFirstFlowChild(const CElemeBaseAttrModel& element);

// The element's offset box in its parent, or its outer rectangle at top level.
CIntRect GetElementBounds(const CElemeBaseAttrModel& element);

// Walks out through shrink-to-content ancestors adding their right (left)
// padding and border to `sum`; gives the content right (left) of the first
// ancestor with a width of its own, or the fallback when there is none.
int AccumulateRightInsets(const CElemeBaseAttrModel* element, int fallback, int& sum);
int AccumulateLeftInsets(const CElemeBaseAttrModel* element, int fallback, int& sum);
