/*
 * Drives the selection through the steps of a drag to reapply known deltas to one element. The
 * earlier selection is cleared and the element stays selected afterwards. The resize is ended
 * before the move begins, so the move starts from the resized element.
 */
#include "model/CSelectionSide.h"
#include "model/helpers/PositionReplay.h"

CIntRect ReplayResizeAndMove(CSelectionSide& selection, CElemeBaseAttrModel* element, int resizeX, int resizeY,
    int moveX, int moveY)
{
    selection.Clear(false);
    selection.Add(element, false);
    CIntRect out = selection.GetBounds();
    if (resizeX != 0 || resizeY != 0) {
        // The handle follows the non-zero deltas: (5, 0) pulls the right edge, (0, 5) the bottom,
        // (5, 5) the corner.
        int handle = CSelectionSide::kHandleBottomRight;
        if (resizeY == 0)
            handle = CSelectionSide::kHandleRight;
        else if (resizeX == 0)
            handle = CSelectionSide::kHandleBottom;
        CDragOptions keepStyle;
        keepStyle.applyToStyle = false;
        selection.ResizeBy(handle, static_cast<float>(resizeX), static_cast<float>(resizeY), false, keepStyle);
        selection.EndDrag(out, false);
    }
    if (moveX != 0 || moveY != 0) {
        CDragOptions keepOffsets;
        keepOffsets.updatePositionStyle = false;
        selection.MoveBy(static_cast<float>(moveX), static_cast<float>(moveY), keepOffsets);
        selection.EndDrag(out, false);
    }
    return out;
}
