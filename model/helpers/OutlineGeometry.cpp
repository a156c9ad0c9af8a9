/*
 * Places a four-cornered outline, keeps its whole-number bounding box in step with the corners,
 * and tests points against both. MapOutlineToRect writes the corners and then refreshes the box;
 * PointInOutline reads the box first and the corners second, so code that moves corners itself
 * must call SetOutlineBounds before the next test.
 */
#include "model/helpers/OutlineGeometry.h"

#include <algorithm>

void SetOutlineBounds(CElemeOutline& outline)
{
    float minX = outline.corner[0].x;
    float minY = outline.corner[0].y;
    float maxX = minX;
    float maxY = minY;
    for (const CFloatPair& point : outline.corner) {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    // The casts cut fractions off: corners spanning x 10.6 to 20.9 give a box from 10 to 20.
    outline.bounds = {static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX),
        static_cast<int>(maxY)};
}

void MapOutlineToRect(CElemeOutline* outline, float left, float top, float right, float bottom, float scale)
{
    if (!outline)
        return;
    const CFloatPair edges[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        // The displacement is added before scaling, so it is in unscaled units: edge 10,
        // displacement 2 and scale 2 give 24.
        outline->corner[i] = {(edges[i].x + outline->displacement[i].x) * scale,
            (edges[i].y + outline->displacement[i].y) * scale};
    }
    SetOutlineBounds(*outline);
}

bool PointInOutline(const CElemeOutline* outline, float x, float y)
{
    if (!outline)
        return false;
    const CIntRect& box = outline->bounds;
    if (x < static_cast<float>(box.left) || x >= static_cast<float>(box.right)
        || y < static_cast<float>(box.top) || y >= static_cast<float>(box.bottom))
        return false;
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const CFloatPair& a = outline->corner[i];
        const CFloatPair& b = outline->corner[j];
        // An edge counts when its ends lie on different sides of height y; this also keeps b.y -
        // a.y from being zero in the division.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
