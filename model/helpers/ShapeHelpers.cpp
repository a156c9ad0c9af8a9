/*
 * Adds a style's box to a graphics path, plain or with rounded corners. Radii are resolved to
 * lengths first, and then the corners are added clockwise, with the path itself supplying the
 * straight edges between them.
 */
#include "model/helpers/ShapeHelpers.h"

#include "model/helpers/CssHelpers.h"

bool HasBorderRadius(const CStyleTable* style)
{
    return style && style->radius;
}

void AddRoundRectPath(const CStyleTable* style, gfx::GraphicsPath& path, float x, float y, float width, float height,
                      float referenceWidth, float referenceHeight, float scale)
{
    if (!HasBorderRadius(style)) {
        path.AddRectangle({x, y, width, height});
        return;
    }
    const CRadiusStyle& radius = *style->radius;
    // Index i means the same corner in all the arrays here: top-left, top-right, bottom-right,
    // bottom-left.
    const CUnitValue* corners[] = {&radius.topLeft, &radius.topRight, &radius.bottomRight, &radius.bottomLeft};
    float rx[4];
    float ry[4];
    for (int i = 0; i < 4; ++i)
        ResolveRadius(*corners[i], rx[i], ry[i], referenceWidth, referenceHeight, scale);

    const float right = x + width;
    const float bottom = y + height;
    // Corner boxes clockwise from the top-left, each with its sharp point.
    const float boxX[] = {x, right - 2 * rx[1], right - 2 * rx[2], x};
    // An arc's box is two radii wide and high and touches the box edges: bottom 100 with radius 10
    // starts it at 80.
    const float boxY[] = {y, y, bottom - 2 * ry[2], bottom - 2 * ry[3]};
    const gfx::PointF sharp[] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
    const float startAngle[] = {180, 270, 0, 90};

    path.StartFigure();
    for (int i = 0; i < 4; ++i) {
        if (rx[i] > 0 && ry[i] > 0)
            path.AddArc(boxX[i], boxY[i], 2 * rx[i], 2 * ry[i], startAngle[i], 90);
        else  // the path joins the previous corner to this point by itself
            path.AddLine(sharp[i].x, sharp[i].y, sharp[i].x, sharp[i].y);
    }
    // Closing adds the left edge, from the bottom-left corner back to the first one.
    path.CloseFigure();
}
