#include "model/helpers/PositionReplay.h"

#include "canvas/CPageSelection.h"

CIntRect ReplayResizeAndMove(CPageSelection& selection, CElemeBaseAttrModel* element, int resizeX, int resizeY,
    int moveX, int moveY)
{
    selection.Clear(false);
    selection.Add(element, false);
    CIntRect out = selection.GetBounds();
    if (resizeX != 0 || resizeY != 0) {
        int handle = CPageSelection::kHandleBottomRight;
        if (resizeY == 0)
            handle = CPageSelection::kHandleRight;
        else if (resizeX == 0)
            handle = CPageSelection::kHandleBottom;
        selection.ResizeBy(handle, static_cast<float>(resizeX), static_cast<float>(resizeY), false, false);
        selection.EndDrag(out, false);
    }
    if (moveX != 0 || moveY != 0) {
        selection.SetUpdatePositionStyle(false);
        selection.MoveBy(static_cast<float>(moveX), static_cast<float>(moveY));
        selection.EndDrag(out, false);
    }
    return out;
}
