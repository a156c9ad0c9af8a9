#include "canvas/CPageInputDraw.h"

#include <algorithm>

#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPen.h"
#include "canvas/draw/CDrawPoints.h"
#include "model/ElemeKind.h"

namespace {

constexpr float kTextInputWidth = 165.0f;
constexpr float kToggleWidth = 13.0f;
constexpr float kSelectWidth = 65.0f;
constexpr float kToggleHeight = 13.0f;
constexpr float kControlHeight = 20.0f;
constexpr float kArrowCell = 20.0f;
constexpr float kFramePixel = 1.0f;

}

CPageInputDraw::CPageInputDraw(const CConfigColors* overlayOptions) : CPageDivDraw(overlayOptions)
{
    kind = ElemeKind::TextInput;
}

// Defined here, where CDrawPen is a complete type, as destroying the owned grey pen requires.
CPageInputDraw::~CPageInputDraw() = default;

bool CPageInputDraw::HasBackgroundColour() const
{
    return styleTable && styleTable->backgroundColor.IsSet();
}

void CPageInputDraw::Paint()
{
    if (shown == 0 || !draw)
        return;
    // Must be set before any routine below runs, since their brushes and pens take their alpha
    // from it.
    controlAlpha_ = GetOpacity(false);
    // LayoutText does nothing while this is 0. The controls that show text switch it back on
    // themselves.
    autoText = 0;
    switch (kind) {
    case ElemeKind::TextInput:
        // These input types share the text input's kind but look like buttons, so the type
        // decides.
        if (inputType == kButtonInput || inputType == kSubmitInput || inputType == kResetInput)
            PaintButton();
        else
            PaintTextInput();
        break;
    case ElemeKind::Checkbox: PaintToggle(false); break;
    case ElemeKind::Radio: PaintToggle(true); break;
    case ElemeKind::TextArea: PaintTextArea(); break;
    case ElemeKind::Button: PaintButton(); break;
    case ElemeKind::Select: PaintSelect(); break;
    default: break;
    }
    CPageDraw::Paint();
}

void CPageInputDraw::PaintTextInput()
{
    // The white fill only stands in for a missing background colour. It comes before the border
    // and the text, which would otherwise be covered.
    if (!HasBackgroundColour()) {
        CDrawBrush white(controlAlpha_, 255, 255, 255);
        draw->PrepareBrush(&white);
        draw->FillRect(&white, GetScreenLeft(), GetScreenTop(), GetScreenWidth(), GetScreenHeight());
    }
    autoText = 1;
    contentWidth = kTextInputWidth;
    PaintBorder(true);
    naturalContent = 0;
    // A positive inner height makes DrawLines centre the line in it instead of using the
    // line-height setting. A 40 pixel box with a 16 pixel line leaves 12 above.
    innerHeight = GetScreenHeight();
    LayoutText(0, true);
}

void CPageInputDraw::PaintToggle(bool round)
{
    CDrawPen grey(controlAlpha_, 169, 169, 169, 1.0f, 0);
    CDrawBrush light(controlAlpha_, 222, 222, 222);
    draw->PreparePen(&grey);
    draw->PrepareBrush(&light);
    contentWidth = kToggleWidth;
    const float w = GetScreenWidth();
    const float h = GetScreenHeight();
    // The shorter side sets the size, so the box stays square and the circle round. In a 30 x 13
    // element the mark is 13 wide and starts 8.5 from the left.
    const float side = std::min(w, h);
    const float left = GetScreenLeft() + (w - side) / 2.0f;
    const float top = GetScreenTop() + (h - side) / 2.0f;
    if (round) {
        draw->FillEllipse(&light, left, top, side, side);
        draw->DrawEllipse(&grey, left, top, side, side);
    } else {
        draw->FillRect(&light, left, top, side, side);
        draw->DrawRect(&grey, left + pixelOffset, top + pixelOffset, side, side);
    }
}

void CPageInputDraw::PaintTextArea()
{
    PaintBorder(true);
    autoText = 1;
    const float cell = kArrowCell * zoom;
    const float left = GetScreenLeft();
    const float top = GetScreenTop();
    const float w = GetScreenWidth();
    const float h = GetScreenHeight();
    // The extra pixel keeps the track inside the frame's right edge, as the top and height do for
    // the other edges.
    const float trackLeft = left + w - cell - 1.0f;
    CDrawBrush track(controlAlpha_, 249, 249, 249);
    draw->PrepareBrush(&track);
    draw->FillRect(&track, trackLeft, top + 1.0f, cell, h - 2.0f);
    // A box no larger than one cell in either direction has no room for the arrows and shows only
    // the track.
    if (h > cell && w > cell) {
        PaintArrow(trackLeft, top + 1.0f, false);
        PaintArrow(trackLeft, top + 1.0f + h - cell, true);
    }
    LayoutText(0, true);
}

void CPageInputDraw::PaintButton()
{
    if (!HasBackgroundColour()) {
        CDrawBrush light(controlAlpha_, 222, 222, 222);
        draw->PrepareBrush(&light);
        draw->FillRect(&light, GetScreenLeft(), GetScreenTop(), GetScreenWidth(), GetScreenHeight());
    }
    PaintBorder(true);
    autoText = 1;
    naturalContent = 1;
    innerHeight = GetScreenHeight();
    LayoutText(0, true);
}

void CPageInputDraw::PaintSelect()
{
    contentWidth = kSelectWidth;
    PaintBorder(true);
    const float cell = kArrowCell * zoom;
    // The cell sits against the right edge, centred in height: a 40 pixel box with a 20 pixel cell
    // puts it 10 below the top.
    PaintArrow(GetScreenLeft() + GetScreenWidth() - cell, GetScreenTop() + (GetScreenHeight() - cell) / 2.0f, false);
}

void CPageInputDraw::PaintArrow(float cellX, float cellY, bool pointingUp)
{
    static constexpr float kDown[3][2] = {{6, 6}, {13, 6}, {9, 13}};
    static constexpr float kUp[3][2] = {{9, 7}, {13, 14}, {6, 14}};
    // The points are offsets inside a 20 x 20 cell at zoom 1. At zoom 2 the lower tip (9, 13)
    // lands 18 right and 26 down from the cell's corner.
    const auto& shape = pointingUp ? kUp : kDown;
    CDrawBrush dark(controlAlpha_, 66, 66, 66);
    draw->PrepareBrush(&dark);
    CDrawPoints triangle;
    draw->AllocPoints(&triangle, 3);
    for (int i = 0; i < 3; ++i)
        draw->SetPoint(&triangle, i, cellX + shape[i][0] * zoom, cellY + shape[i][1] * zoom);
    draw->FillPolygon(&dark, &triangle);
}

float CPageInputDraw::GetTextBlockHeight() const
{
    // Replaces the measured text height with a fixed one, so neither the text nor its wrapping
    // changes a control's height.
    return kind == ElemeKind::Checkbox || kind == ElemeKind::Radio ? kToggleHeight : kControlHeight;
}

CDrawPen* CPageInputDraw::GetOutlinePen(const CBorderSide* side)
{
    // A width that is set but below one whole pixel, such as 0 or 0.6, is left to the base class.
    // An unset or wider side, or none, gets the grey pen.
    if (side && !side->width.IsUnset() && static_cast<int>(side->width.pixel) == 0)
        return CPageDivDraw::GetOutlinePen(side);
    if (!greyPen_) {
        greyPen_ = std::make_unique<CDrawPen>();
        MakePen(greyPen_.get(), CColorRGBA::FromRGBA(169, 169, 169, 255), 1.0f, 0);
    }
    // The pen stays owned by this object; callers must not delete it.
    return greyPen_.get();
}

void CPageInputDraw::PaintBorder(bool alwaysOutline)
{
    // A missing style table is treated like default borders, so the control still gets its
    // background and grey frame.
    if (!styleTable || styleTable->border.defaultBorder != 0) {
        // A background the user gave the control shows under its frame, as
        // it does under a border of its own and in the published page.
        PaintBackground();
        // A rectangle's outline covers one pixel more than its size: the
        // frame keeps to the control's own edge pixels, as a browser draws
        // a 1px border inside the box, and never reaches a touching box.
        draw->DrawRect(GetOutlinePen(&defaultSide_), GetScreenLeft() + pixelOffset, GetScreenTop() + pixelOffset,
                       GetScreenWidth() - kFramePixel, GetScreenHeight() - kFramePixel);
        return;
    }
    PaintBoxBorder(alwaysOutline);
}
