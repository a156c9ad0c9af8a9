/*
 * Paints a picture element by trying three sources in turn: its own picture, the image store's
 * default, then a drawn placeholder. Borders come first, because their widths decide how far the
 * picture is inset. The shadow goes under the picture, and the base's selection frame goes over
 * it.
 */
#include "canvas/CPageDrawImage.h"

#include <array>

#include "canvas/CImageCache.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPoints.h"
#include "model/ElemeKind.h"

namespace {

// The placeholder is drawn on a grid of 30 x 30 cells.
constexpr float kPlaceholderCells = 30.0f;

}

CPageDrawImage::CPageDrawImage(const CConfigColors* overlayOptions) : CPageDivDraw(overlayOptions)
{
    kind = ElemeKind::Image;
}

void CPageDrawImage::Paint()
{
    if (shown == 0 || !draw)
        return;
    std::array<float, 4> insets{};
    if (styleTable && styleTable->border.defaultBorder == 0) {
        ComputeStrokeInsets();
        PaintBorder(false);
        const CBorderStyle& border = styleTable->border;
        // Order is left, top, right, bottom. With default borders the insets stay 0 and the
        // picture fills the whole box.
        insets = {border.left.width.pixel, border.top.width.pixel, border.right.width.pixel, border.bottom.width.pixel};
    }
    // Without a picture of its own the page shows the project's default
    // picture; only a project without one gets the drawn placeholder.
    const std::shared_ptr<CD2DImageHolder> shown
        = picture_ ? picture_ : (imageCache ? imageCache->GetDefaultPicture() : nullptr);
    if (!shown) {
        PaintPlaceholder();
        return;
    }
    PaintShadow();
    // The source rectangle is the full picture, so it is stretched to the inset box without
    // keeping its proportions.
    draw->DrawImageAlpha(shown.get(), GetScreenLeft() + insets[0], GetScreenTop() + insets[1],
                         GetScreenRight() - insets[2], GetScreenBottom() - insets[3], 0, 0, float(shown->width),
                         float(shown->height), float(GetOpacity(true)) / 100.0f);
    CPageDraw::Paint();
}

void CPageDrawImage::PaintPlaceholder()
{
    const int alpha = GetOpacity(false);
    CDrawBrush blue(alpha, 18, 150, 219);
    CDrawBrush white(alpha, 255, 255, 255);
    draw->PrepareBrush(&blue);
    draw->PrepareBrush(&white);
    const float left = GetScreenLeft();
    const float top = GetScreenTop();
    const float w = GetScreenRight() - left;
    const float h = GetScreenBottom() - top;
    if (w < 0.0f || h < 0.0f)
        return;
    // The two axes scale separately. A 300 x 150 box gives cells of 10 x 5, so the white area
    // starts 20 right and 10 down and measures 260 x 130.
    const float sx = w / kPlaceholderCells;
    const float sy = h / kPlaceholderCells;
    PaintShadow();
    draw->FillRect(&blue, left, top, w, h);
    draw->FillRect(&white, left + 2 * sx, top + 2 * sy, w - 4 * sx, h - 4 * sy);
    // From here on, shapes count cells from the white area's corner. That area is 26 cells each
    // way, so the mountains span its full width and leave two rows free below.
    const float X = left + 2 * sx;
    const float Y = top + 2 * sy;
    draw->FillEllipse(&blue, X + 13 * sx, Y + 5 * sy, 7 * sx, 7 * sy);
    static constexpr float kMountains[8][2] = {{0, 24}, {5, 9}, {13, 18}, {16, 16}, {19, 20}, {22, 14}, {26, 18}, {26, 24}};
    CDrawPoints points;
    draw->AllocPoints(&points, 8);
    for (int i = 0; i < 8; ++i)
        draw->SetPoint(&points, i, X + kMountains[i][0] * sx, Y + kMountains[i][1] * sy);
    draw->FillPolygon(&blue, &points);
    CPageDraw::Paint();
}
