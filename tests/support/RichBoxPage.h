#pragma once
// The boxes of the kept-frame test pages: rich boxes in a grid, each with a
// line of white text and its shadow rendered as a loaded page has it.
#include "canvas/CPageDivDraw.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/images/CBoxShadowImage.h"
#include "model/CStyleTable.h"

#include <memory>
#include <string>

namespace tavrotest {

inline void RenderRichBoxShadow(BaseDraw& draw, CPageDivDraw& box, CStyleTable& style)
{
    CBoxShadowImage shadow(&style);
    shadow.SetSize(0, 0, box.width, box.height);
    box.SetShadowImage(draw.ImageFromGdiplus(shadow.Render(), false));
}

// Every side of the style's border in the colour.
inline void ColourBorders(CStyleTable& style, CColorRGBA colour)
{
    for (CBorderSide* side : {&style.border.top, &style.border.right, &style.border.bottom, &style.border.left})
        side->color = colour;
}

// The index-th box of a grid of the given columns, 29 x 20 pixels at a
// 31-pixel pitch, drawn with the style.
inline std::unique_ptr<CPageDivDraw> MakeRichBox(BaseDraw& draw, CStyleTable& style, int index, int columns)
{
    auto box = std::make_unique<CPageDivDraw>(nullptr);
    box->SetDraw(&draw);
    box->x = float(4 + index % columns * 31);
    box->y = float(4 + index / columns * 31);
    box->width = 29;
    box->height = 20;
    box->Show();
    box->selected = 0;
    box->SetStyleTable(&style);
    box->GetFont()->size = 12;
    box->GetFont()->color = CColorRGBA::FromRGBA(250, 250, 250, 255);
    box->SetText(L"项" + std::to_wstring(index));
    RenderRichBoxShadow(draw, *box, style);
    return box;
}

}
