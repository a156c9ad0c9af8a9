#pragma once
#include "model/CIntRect.h"

class CElemeBaseAttrModel;
class CSelectionSide;

// Replays a resize (right, bottom or both edges, by which delta is not 0)
// and then a move of one element through the selection, without recording
// and without rewriting its position offsets. Returns the rectangle of the
// last drag end, or the selection bounds when nothing moved.
CIntRect ReplayResizeAndMove(CSelectionSide& selection, CElemeBaseAttrModel* element, int resizeX, int resizeY,
    int moveX, int moveY);
