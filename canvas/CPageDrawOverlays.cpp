// What a draw object paints for the selected element: the frame with its
// eight handles, the box-model overlays, and the box shadow of any element.
#include "canvas/CPageDraw.h"

#include <algorithm>
#include <cmath>

#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawLineStyle.h"
#include "canvas/draw/CDrawPen.h"
#include "model/CElemeOutline.h"

namespace {

// Each handle starts 5 pixels before the point it marks and is 9 pixels wide. Neither number is
// multiplied by the zoom, so handles stay the same size on screen.
constexpr float kHandleReach = 5.0f;
constexpr float kHandleSize = 9.0f;

CDrawColor ToDrawColor(const CConfigColors::Argb& colour)
{
    return CDrawColor(colour.r, colour.g, colour.b, colour.a);
}

// A margin or position side shows when it has a length in a real unit.
bool IsSideVisible(const CUnitValue& side)
{
    // Zero and negative lengths hide the side as well, so a negative margin paints no band.
    return side.value > 0.0f && side.unit != UnitCode::Unset && side.unit != UnitCode::None;
}

// An overlay fills its rectangles with one brush, prepared once.
class OverlayBrush {
public:
    // The drawing is used at once and must not be null. Callers test it before they build the
    // brush.
    OverlayBrush(BaseDraw* draw, const CConfigColors::Argb& colour) : draw_(draw)
    {
        brush_.SetColor(ToDrawColor(colour));
        draw_->PrepareBrush(&brush_);
    }
    void Fill(float x, float y, float width, float height) { draw_->FillRect(&brush_, x, y, width, height); }

private:
    BaseDraw* draw_;
    CDrawBrush brush_;
};

// A box on screen; its edges and size are snapped each on its own, so the
// right edge need not be left plus width.
struct ScreenBox {
    float left, top, right, bottom, width, height;
};

ScreenBox ScreenBoxOf(const CPageDraw& object)
{
    return {object.GetScreenLeft(),  object.GetScreenTop(),   object.GetScreenRight(),
            object.GetScreenBottom(), object.GetScreenWidth(), object.GetScreenHeight()};
}

// The visible sides, scaled by the zoom, filled around the outside of a
// box: the top and bottom bands span the box, the side bands the full
// height with the bands above and below.
void FillOutsideRing(OverlayBrush& brush, const ScreenBox& box, const CBoxSides& sides, float zoom)
{
    // The names bind by position, so they must keep the field order of ScreenBox.
    const auto& [left, top, right, bottom, width, height] = box;
    // Visibility is judged on the written value, but the thickness comes from the pixel length. A
    // hidden side counts as 0, which also shortens the neighbouring bands that would cover its
    // corner.
    const float t = IsSideVisible(sides.top) ? sides.top.pixel * zoom : 0.0f;
    const float r = IsSideVisible(sides.right) ? sides.right.pixel * zoom : 0.0f;
    const float b = IsSideVisible(sides.bottom) ? sides.bottom.pixel * zoom : 0.0f;
    const float l = IsSideVisible(sides.left) ? sides.left.pixel * zoom : 0.0f;
    // Each corner belongs to one band only, since a translucent colour would look denser where two
    // overlap. For a 100 x 50 box with top 5, right 6, bottom 7 and left 8, the bands measure 100
    // x 5, 6 x 55, 106 x 7 and 8 x 62.
    if (t > 0.0f)
        brush.Fill(left, top - t, width, t);
    if (r > 0.0f)
        brush.Fill(right, top - t, r, height + t);
    if (b > 0.0f)
        brush.Fill(left, bottom, width + r, b);
    if (l > 0.0f)
        brush.Fill(left - l, top - t, l, height + t + b);
}

}

void CPageDraw::PaintHandles(HandleRects& rects, const CElemeOutline* outline)
{
    // Returning here leaves the rectangles as the caller passed them, so they need a known value
    // beforehand.
    if (shown == 0 || selected == 0 || !draw)
        return;
    if (outline) {
        PaintRotatedHandles(rects, *outline);
        return;
    }
    const auto [left, top, right, bottom, w, h] = ScreenBoxOf(*this);
    const CDrawColor colour = ToDrawColor(GetOptions().handleColor);
    CDrawPen pen;
    pen.Set(colour, 1.0f, 0);
    draw->PreparePen(&pen);
    draw->DrawRectDashArray(&pen, RoundAway(left) + pixelOffset, RoundAway(top) + pixelOffset, w - 1.0f, h - 1.0f);
    // During text editing the frame stays but the handles go, and the rectangles are not written.
    if (editing != 0)
        return;
    // The last entry is the whole frame with its handles, grown by 5 on every side. A 100 x 40 box
    // at (50, 60) gives a 110 x 50 rectangle at (45, 55).
    rects[8] = {left - kHandleReach, top - kHandleReach, w + 2 * kHandleReach, h + 2 * kHandleReach};
    // Three columns and three rows are enough for all eight handles. A box from 50 to 150 has its
    // columns at 45, 95 and 145 before the pixel offset.
    const float xs[3] = {RoundAway(left - kHandleReach), RoundAway((right - left) / 2 + left - kHandleReach),
                         RoundAway(right - kHandleReach)};
    const float ys[3] = {RoundAway(top - kHandleReach), RoundAway((bottom - top) / 2 + top - kHandleReach),
                         RoundAway(bottom - kHandleReach)};
    // Clockwise from the top-left corner.
    static constexpr int kColumn[8] = {0, 1, 2, 2, 2, 1, 0, 0};
    // Read together with the column table: index 3 is column 2, row 1, the middle of the right
    // edge.
    static constexpr int kRow[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    CDrawLineStyle style{colour, 0, 1};
    for (int i = 0; i < 8; ++i) {
        rects[i] = {xs[kColumn[i]] + pixelOffset, ys[kRow[i]] + pixelOffset, kHandleSize, kHandleSize};
        draw->DrawRectDashStyle(&style, rects[i].x, rects[i].y, kHandleSize, kHandleSize);
    }
}

void CPageDraw::PaintRotatedHandles(HandleRects& rects, const CElemeOutline& outline)
{
    const CDrawColor colour = ToDrawColor(GetOptions().handleColor);
    CDrawPen pen;
    pen.Set(colour, 1.0f, 0);
    draw->PreparePen(&pen);
    // Smoothing is on only for the slanted edges. It is switched off again before the handles,
    // which are upright squares.
    draw->SetSmoothing(true);
    for (int i = 0; i < 4; ++i) {
        const CFloatPair& from = outline.corner[i];
        // The remainder leads from the last corner back to the first and closes the frame.
        const CFloatPair& to = outline.corner[(i + 1) % 4];
        draw->DrawLine(&pen, from.x, from.y, to.x, to.y);
    }
    draw->SetSmoothing(false);
    const CIntRect& box = outline.bounds;
    // The ninth rectangle stays upright, so it is built from the bounds around the turned shape
    // and not from its corners.
    rects[8] = {float(box.left) - kHandleReach, float(box.top) - kHandleReach,
                float(box.right - box.left) + 2 * kHandleReach, float(box.bottom - box.top) + 2 * kHandleReach};
    CDrawLineStyle style{colour, 0, 1};
    for (int i = 0; i < 4; ++i) {
        const CFloatPair& corner = outline.corner[i];
        const CFloatPair& next = outline.corner[(i + 1) % 4];
        // Even entries are corners and odd ones the middles of the edges that follow them. With
        // corners (0, 0) and (100, 20), entry 1 starts at (45, 5) plus the pixel offset.
        rects[2 * i] = {corner.x - kHandleReach + pixelOffset, corner.y - kHandleReach + pixelOffset,
                        kHandleSize, kHandleSize};
        rects[2 * i + 1] = {(corner.x + next.x) / 2 - kHandleReach + pixelOffset,
                            (corner.y + next.y) / 2 - kHandleReach + pixelOffset, kHandleSize, kHandleSize};
    }
    for (int i = 0; i < 8; ++i)
        draw->DrawRectDashStyle(&style, rects[i].x, rects[i].y, kHandleSize, kHandleSize);
}

// Paints a strip on each side where the children reach past the box. The strips turn around the
// box like a pinwheel, each taking one corner, so none overlap. At zoom 1, a 100 x 50 box at the
// origin with children from (-10, -5) to (120, 60) gets a left strip 10 x 55, a top strip 120 x 5,
// a right strip 20 x 60 and a bottom strip 110 x 10.
void CPageDraw::PaintChildOverflow(int l, int t, int r, int b)
{
    const CConfigColors& look = GetOptions();
    if (look.boxShown == 0 || !draw)
        return;
    OverlayBrush brush(draw, look.boxColor);
    const float left = GetScreenLeft();
    const float top = GetScreenTop();
    const float right = GetScreenRight();
    const float bottom = GetScreenBottom();
    if (l < 0) {
        // The left strip reaches up to the children's top when they overflow there too, so it
        // takes the top-left corner.
        const float stripTop = std::min(top, ToScreenY(y + float(t)));
        brush.Fill(ToScreenX(x + float(l)), stripTop, float(-l) * zoom, bottom - stripTop);
    }
    if (t < 0)
        brush.Fill(left, ToScreenY(y + float(t)), std::max(right, ToScreenX(x + float(r))) - left, float(-t) * zoom);
    // The right and bottom limits are measured from the box's origin, so they compare with its
    // size. Children that end exactly on the edge leave no strip.
    if (width < float(r))
        brush.Fill(right, top, std::fabs(float(r) - width) * zoom, std::max(bottom, ToScreenY(y + float(b))) - top);
    if (height < float(b)) {
        const float stripLeft = std::min(left, ToScreenX(x + float(l)));
        brush.Fill(stripLeft, bottom, right - stripLeft, std::fabs(float(b) - height) * zoom);
    }
}

void CPageDraw::PaintBoxOverlays(const CBoxSides& margins, const CBoxSides* position, bool positioned)
{
    // This test also covers the two private overlay methods, which use the drawing unchecked.
    if (!draw)
        return;
    PaintMarginOverlay(margins);
    if (positioned && position)
        PaintPositionOverlay(margins, *position);
}

void CPageDraw::PaintMarginOverlay(const CBoxSides& m)
{
    const CConfigColors& look = GetOptions();
    if (look.marginShown == 0)
        return;
    OverlayBrush brush(draw, look.marginColor);
    // A side enters the other sides' rectangles only when it shows itself.
    FillOutsideRing(brush, ScreenBoxOf(*this), m, zoom);
}

void CPageDraw::PaintPositionOverlay(const CBoxSides& m, const CBoxSides& s)
{
    const CConfigColors& look = GetOptions();
    if (look.positionShown == 0)
        return;
    OverlayBrush brush(draw, look.positionColor);
    // Around the margin box, grown by the margins as stored.
    const ScreenBox box{GetScreenLeft() - m.left.pixel, GetScreenTop() - m.top.pixel,
                        GetScreenRight() + m.right.pixel, GetScreenBottom() + m.bottom.pixel,
                        GetScreenWidth() + m.left.pixel + m.right.pixel,
                        GetScreenHeight() + m.top.pixel + m.bottom.pixel};
    // Offsets pass the same visibility test as margins, so a negative or unset offset shows no
    // band.
    FillOutsideRing(brush, box, s, zoom);
}

void CPageDraw::PaintPaddingOverlay(const CBoxSides* p)
{
    const CConfigColors& look = GetOptions();
    if (look.paddingShown == 0 || !p || !draw)
        return;
    OverlayBrush brush(draw, look.paddingColor);
    const auto [left, top, right, bottom, w, h] = ScreenBoxOf(*this);
    // Without a style table the borders count as 0 and the padding starts at the box edge.
    const CBorderStyle* border = styleTable ? &styleTable->border : nullptr;
    const float el = border ? border->left.width.pixel * zoom : 0.0f;
    const float et = border ? border->top.width.pixel * zoom : 0.0f;
    const float er = border ? border->right.width.pixel * zoom : 0.0f;
    const float eb = border ? border->bottom.width.pixel * zoom : 0.0f;
    // A padding side shows whenever it is wider than 0, whatever its unit.
    const float pt = p->top.pixel > 0.0f ? p->top.pixel * zoom : 0.0f;
    const float pr = p->right.pixel > 0.0f ? p->right.pixel * zoom : 0.0f;
    const float pb = p->bottom.pixel > 0.0f ? p->bottom.pixel * zoom : 0.0f;
    const float pl = p->left.pixel > 0.0f ? p->left.pixel * zoom : 0.0f;
    if (pt > 0.0f)
        brush.Fill(left, top + et, w, pt);
    // The right band runs down to the bottom border and takes that corner; the bottom band stops
    // short of it, and the left band ends above the bottom band. In a 100 x 60 box with borders of
    // 1 and padding of 10 at zoom 1, they measure 10 x 48, 88 x 10 and 10 x 38.
    if (pr > 0.0f)
        brush.Fill(right - pr - er, top + pt + et, pr, h - pt - et - eb);
    if (pb > 0.0f)
        brush.Fill(left + el, bottom - pb - eb, w - pr - el - er, pb);
    if (pl > 0.0f)
        brush.Fill(left + el, top + pt + et, pl, h - pt - pb - et - eb);
}

void CPageDraw::PaintShadow()
{
    // Both the rendered picture and the style record are needed: one gives the pixels, the other
    // their place.
    if (!shadowImage || !styleTable || !styleTable->shadow || !draw)
        return;
    // The record's lengths as written, as the shadow picture was rendered.
    const CShadowStyle& shadow = *styleTable->shadow;
    // A negative blur counts as 0, while a negative spread pulls the shadow inwards. Blur 10 and
    // spread 2 at zoom 2 reach 24 pixels, so the picture is drawn 48 wider and higher than the
    // box.
    const float reach = (std::max(shadow.blur.value, 0.0f) + shadow.spread.value) * zoom;
    const float dx = shadow.offsetX.value * zoom;
    const float dy = shadow.offsetY.value * zoom;
    const float left = GetScreenLeft() - reach + dx;
    const float top = GetScreenTop() - reach + dy;
    // The picture is rendered at zoom 100 %; scaled, it keeps fitting the
    // box at any zoom.
    CD2DImageHolder* picture = shadowImage.get();
    // The far edges are counted from the shifted left and top, so the offsets move the shadow
    // without changing its size.
    draw->DrawImageAlpha(picture, left, top, left + GetScreenWidth() + 2 * reach, top + GetScreenHeight() + 2 * reach,
                         0.0f, 0.0f, float(picture->width), float(picture->height), 1.0f);
}
