/*
 * Paints a box in layers: shadow, background, borders, text, then whatever the base class paints.
 * PaintBackground runs inside the border pass, because it also computes strokeInsets, which the
 * shared-border and rounded strokes need afterwards. Each side that gets no border is left to
 * PaintOutline, which draws the design outline there if the outline is on and nothing else rules
 * it out. Screen geometry, the scroll offset and the style table come from the base class.
 */
#include "canvas/CPageDivDraw.h"

#include <algorithm>

#include "canvas/CImageCache.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPen.h"
#include "model/ElemeKind.h"
#include "model/helpers/ShapeHelpers.h"

namespace {

// The whole-pixel width of a border side, as compared with 1.
int WholeWidth(const CBorderSide& side)
{
    // The cast truncates, so a width of 0.9 counts as no border while 2.7 counts as 2.
    return static_cast<int>(side.width.pixel);
}

}

CPageDivDraw::CPageDivDraw(const CConfigColors* overlayOptions) : CPageDraw(overlayOptions)
{
    kind = ElemeKind::Div;
}

void CPageDivDraw::Paint()
{
    if (shown == 0 || !draw)
        return;
    // The insets are recomputed only when there is a style table, so clearing them here keeps
    // values from an earlier frame out of this one.
    strokeInsets = {};
    PaintShadow();
    PaintBorder(false);
    LayoutText(0, true);
    CPageDraw::Paint();
}

bool CPageDivDraw::HasRadius() const
{
    return HasBorderRadius(styleTable);
}

// Insets are ordered left, top, right, bottom in zoomed pixels: half a border for the left and top
// offsets, a full one to take off width and height. With 4 pixel borders at zoom 1, a box 100 wide
// is stroked from 2 to 98, so the centred pen stays within 0 to 100. The caller must have checked
// styleTable.
void CPageDivDraw::ComputeStrokeInsets()
{
    const CBorderStyle& border = styleTable->border;
    strokeInsets = {float(WholeWidth(border.left)) * zoom / 2.0f, float(WholeWidth(border.top)) * zoom / 2.0f,
                    float(WholeWidth(border.right)) * zoom, float(WholeWidth(border.bottom)) * zoom};
}

bool CPageDivDraw::PaintBackground()
{
    if (!styleTable)
        return false;
    // This comes before the build-run exit, so the insets are ready even when no fill is drawn.
    ComputeStrokeInsets();
    if (InBuildRun())
        return true;
    const float left = GetScreenLeft();
    const float top = GetScreenTop();
    const float w = GetScreenWidth();
    const float h = GetScreenHeight();
    const float ox = (origin ? float(origin->left) : 0.0f) - float(scrollX);
    const float oy = (origin ? float(origin->top) : 0.0f) - float(scrollY);
    // A set colour wins over a picture, which is then neither loaded nor drawn.
    if (styleTable->backgroundColor.IsSet()) {
        CDrawBrush brush;
        brush.SetColor(MakeColor(styleTable->backgroundColor));
        draw->PrepareBrush(&brush);
        if (HasRadius()) {
            draw->FillRoundedBox(styleTable, &brush, left + strokeInsets[0], top + strokeInsets[1], w - strokeInsets[2],
                                 h - strokeInsets[3], ox, oy);
        } else {
            // A straight fill covers the full box and is at least one pixel in each direction, so
            // a box of zero height still shows as a line.
            draw->FillRect(&brush, left, top, std::max(w, 1.0f), std::max(h, 1.0f));
        }
        return true;
    }
    // The picture is requested only while the style table holds none; later frames reuse the
    // holder.
    if (!styleTable->backgroundImage.empty() && !styleTable->backgroundHolder && imageCache)
        imageCache->GetBackgroundImage(styleTable, static_cast<int>(w), static_cast<int>(h));
    CD2DImageHolder* picture = styleTable->backgroundHolder.get();
    if (!picture)
        return false;
    // The source area is the whole picture, so it is stretched to the box. Opacity is a
    // percentage: 50 becomes an alpha of 0.5.
    draw->DrawImageAlpha(picture, left, top, GetScreenRight(), GetScreenBottom(), 0, 0, float(picture->width),
                         float(picture->height), float(GetOpacity(true)) / 100.0f);
    return true;
}

CDrawPen* CPageDivDraw::GetOutlinePen(const CBorderSide*)
{
    return draw->GetStylePen();
}

void CPageDivDraw::PaintBorder(bool alwaysOutline)
{
    PaintBoxBorder(alwaysOutline);
}

bool CPageDivDraw::PaintBoxBorder(bool alwaysOutline)
{
    // The background must come first: it sets strokeInsets and lies beneath the border. The result
    // is also what this method returns.
    const bool painted = PaintBackground();
    const bool covered = painted || shadowImage != nullptr;
    // This order differs from borderInsets, which runs left, top, right, bottom; PaintOutline
    // relies on the order used here.
    bool drawn[4] = {false, false, false, false};  // top, right, bottom, left
    borderInsets = {};
    if (styleTable) {
        const CBorderStyle& border = styleTable->border;
        const float left = GetScreenLeft();
        const float top = GetScreenTop();
        const float w = GetScreenWidth();
        const float h = GetScreenHeight();
        const float ox = (origin ? float(origin->left) : 0.0f) - float(scrollX);
        const float oy = (origin ? float(origin->top) : 0.0f) - float(scrollY);
        if (border.allSides != 0 && WholeWidth(border.top) >= 1) {
            std::fill(std::begin(drawn), std::end(drawn), true);
            CDrawPen pen;
            // The pen takes the right inset because that holds a full zoomed width, whereas the
            // top inset holds only half.
            MakePen(&pen, border.top.color, strokeInsets[2], border.top.style);
            if (HasRadius()) {
                draw->DrawRoundedBox(styleTable, &pen, left + strokeInsets[0], top + strokeInsets[1],
                                     w - strokeInsets[2], h - strokeInsets[3], ox, oy);
            } else {
                draw->DrawRect(&pen, left + strokeInsets[0], top + strokeInsets[1], w - strokeInsets[2],
                               h - strokeInsets[3]);
                borderInsets = {border.left.width.pixel, border.top.width.pixel, border.right.width.pixel,
                                border.bottom.width.pixel};
            }
        } else if (border.defaultBorder != 0) {
            // Marking all four sides as drawn keeps PaintOutline from adding lines; the outline,
            // if wanted, is drawn once here as a whole box.
            std::fill(std::begin(drawn), std::end(drawn), true);
            if (!covered && ShowsOutline() && selected == 0) {
                CDrawPen* pen = GetOutlinePen(nullptr);
                if (pen && HasRadius()) {
                    draw->DrawRoundedBox(styleTable, pen, left + strokeInsets[0], top + strokeInsets[1],
                                         w - strokeInsets[2], h - strokeInsets[3], ox, oy);
                } else if (pen) {
                    draw->DrawRect(pen, left + pixelOffset, top + pixelOffset, w, h);
                }
            }
        } else {
            drawn[0] = PaintSide(border.top, kTopSide);
            drawn[1] = PaintSide(border.right, kRightSide);
            drawn[2] = PaintSide(border.bottom, kBottomSide);
            drawn[3] = PaintSide(border.left, kLeftSide);
        }
    }
    // Unless forced, the outline is dropped over a background or shadow, and on a selected
    // straight box; a selected rounded box without either still gets it.
    if (!alwaysOutline && (covered || (selected != 0 && !HasRadius())))
        return painted;
    PaintOutline(drawn);
    return painted;
}

bool CPageDivDraw::PaintSide(const CBorderSide& side, int code)
{
    // Returning false leaves this side to the design outline.
    if (WholeWidth(side) < 1)
        return false;
    // Stored unzoomed in borderInsets, while the pen below gets the zoomed width.
    const float sideWidth = side.width.pixel;
    switch (code) {
    case kTopSide: borderInsets[1] = sideWidth; break;
    case kRightSide: borderInsets[2] = sideWidth; break;
    case kBottomSide: borderInsets[3] = sideWidth; break;
    default: borderInsets[0] = sideWidth; break;
    }
    CDrawPen pen;
    MakePen(&pen, side.color, sideWidth * zoom, side.style);
    if (HasRadius()) {
        StrokeRoundedSide(&pen, code);
        return true;
    }
    // A line is centred on its path, so moving it in by half its width keeps it inside the box: a
    // 4 pixel top border at y 10 runs along y 12 and covers 10 to 14.
    const float half = sideWidth * zoom / 2.0f;
    const float left = GetScreenLeft();
    const float top = GetScreenTop();
    const float right = GetScreenRight();
    const float bottom = GetScreenBottom();
    switch (code) {
    case kTopSide: draw->DrawLine(&pen, left, top + half, right, top + half); break;
    case kRightSide: draw->DrawLine(&pen, right - half, top, right - half, bottom); break;
    case kBottomSide: draw->DrawLine(&pen, left, bottom - half, right, bottom - half); break;
    default: draw->DrawLine(&pen, left + half, top, left + half, bottom); break;
    }
    return true;
}

void CPageDivDraw::PaintOutline(const bool drawn[4])
{
    if (!ShowsOutline())
        return;
    static constexpr int kCodes[4] = {kTopSide, kRightSide, kBottomSide, kLeftSide};
    const float left = GetScreenLeft();
    const float top = GetScreenTop();
    const float right = GetScreenRight();
    const float bottom = GetScreenBottom();
    const float po = pixelOffset;
    for (int i = 0; i < 4; ++i) {
        if (drawn[i])
            continue;
        // Without a style table the pointers stay null, so an override of GetOutlinePen must
        // accept a null side.
        const CBorderSide* sides[4] = {nullptr, nullptr, nullptr, nullptr};
        if (styleTable) {
            const CBorderStyle& border = styleTable->border;
            sides[0] = &border.top;
            sides[1] = &border.right;
            sides[2] = &border.bottom;
            sides[3] = &border.left;
        }
        CDrawPen* pen = GetOutlinePen(sides[i]);
        // A null pen skips just this side; the others are still tried.
        if (!pen)
            continue;
        if (HasRadius()) {
            StrokeRoundedSide(pen, kCodes[i]);
            continue;
        }
        switch (kCodes[i]) {
        case kTopSide: draw->DrawLine(pen, left, top + po, right, top + po); break;
        case kRightSide: draw->DrawLine(pen, right - po, top, right - po, bottom); break;
        case kBottomSide: draw->DrawLine(pen, left, bottom - po, right, bottom - po); break;
        default: draw->DrawLine(pen, left + po, top, left + po, bottom); break;
        }
    }
}

void CPageDivDraw::StrokeRoundedSide(CDrawPen* pen, int code)
{
    // The offset is the origin less the scroll: an origin of 20 scrolled by 50 gives -30.
    const float ox = (origin ? float(origin->left) : 0.0f) - float(scrollX);
    const float oy = (origin ? float(origin->top) : 0.0f) - float(scrollY);
    draw->DrawBorderSide(code, styleTable, pen, GetScreenLeft() + strokeInsets[0], GetScreenTop() + strokeInsets[1],
                         GetScreenWidth() - strokeInsets[2], GetScreenHeight() - strokeInsets[3], ox, oy);
}
