/*
 * Shifts the float-right siblings of a row by the negated width delta, from the row's first
 * float-right member until the changed element or a hidden sibling clears moving_.
 */
#include "model/CEventHandFloatRightMove.h"

#include "model/CElemeBaseAttrModel.h"

void CEventHandFloatRightMove::MoveSibling(CElemeBaseAttrModel& sibling)
{
    if (IsElement(sibling)) {
        moving_ = false;
        return;
    }
    MoveSiblingBy(sibling, -dx_);
}

void CEventHandFloatRightMove::NoteAnchor(CElemeBaseAttrModel& sibling)
{
    if (passedElement_ || sibling.arrangement != Arrangement::FloatRight || !InElementRow(sibling))
        return;
    // Step tests this flag before it calls NoteAnchor, so the first member has to be moved from
    // here.
    passedElement_ = true;
    MoveSibling(sibling);
}

bool CEventHandFloatRightMove::IsAffected(CElemeBaseAttrModel& sibling)
{
    if (sibling.IsDisplayed())
        return true;
    moving_ = false;
    return false;
}
