#pragma once

// One recorded piece of a GDI+-form border outline: a line from (x1, y1) to
// (x2, y2), or an arc of the ellipse in the box (x1, y1, x2 = width,
// y2 = height) from startAngle over sweepAngle degrees, clockwise on screen.
struct CBorderSegment {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float startAngle = 0;
    float sweepAngle = 0;
    bool isLine = true;
};
