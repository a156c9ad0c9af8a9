#pragma once
#include "model/CElemeOutline.h"

// Places an outline's corners on the rectangle (left, top, right, bottom),
// scaled by `scale`, and sets its bounding box.
void MapOutlineToRect(CElemeOutline* outline, float left, float top, float right, float bottom, float scale);

// Sets the outline's bounding box from its four corners.
void SetOutlineBounds(CElemeOutline& outline);

// Whether a window point lies inside the outline's quadrilateral (even-odd
// rule); false without an outline or outside its bounding box.
bool PointInOutline(const CElemeOutline* outline, float x, float y);
