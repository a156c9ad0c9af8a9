#pragma once
// The room an element takes in its layout row: what its neighbours move by
// when it is hidden or shown again (a none-change layout event carries it).
#include "model/CIntPair.h"

class CElemeBaseAttrModel;
class CPageSide;

// first: the element's width with the gap before it (after it when it floats
// right) and its right margin; second: how much taller than the rest of its
// row it is (its whole height with margins when alone in the row). Siblings
// of a top-level element are the view's elements.
CIntPair ComputeHideDelta(const CElemeBaseAttrModel& element, CPageSide* view);
