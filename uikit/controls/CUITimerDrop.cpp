/*
 * Both flags carry over between showings: ShowPopup turns an earlier UpdateCursor into one leave
 * that OnMouseLeave swallows before NotifyOwner is called again.
 */
#include "uikit/controls/CUITimerDrop.h"

void CUITimerDrop::ShowPopup(int showCommand)
{
    if (pointerEntered_)
        leaveArmed_ = false;
    pointerEntered_ = false;
    CUIDrop::ShowPopup(showCommand);
}

void CUITimerDrop::UpdateCursor(int x, int y)
{
    pointerEntered_ = true;
    CUIDrop::UpdateCursor(x, y);
}

void CUITimerDrop::OnMouseLeave()
{
    if (!leaveArmed_) {
        leaveArmed_ = true;
        return;
    }
    NotifyOwner(0);
}
