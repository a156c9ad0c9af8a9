#pragma once
// A box styled as users often style one: a background, a 1 px border, 4 px
// corners and a soft shadow. The canvas frame tests and the canvas benchmark
// draw pages of them.
#include "model/CStyleTable.h"
#include "support/TestLengths.h"

#include <memory>

namespace tavrotest {

inline void StyleRichBox(CStyleTable& style, CColorRGBA background)
{
    style.backgroundColor = background;
    for (CBorderSide* side : {&style.border.top, &style.border.right, &style.border.bottom, &style.border.left}) {
        side->width = Px(1);
        side->style = BorderLine::Solid;
        side->color = CColorRGBA::FromRGBA(20, 20, 20, 255);
    }
    style.border.allSides = 1;
    style.radius = std::make_unique<CRadiusStyle>();
    style.radius->allCorners = 1;
    for (CUnitValue* corner :
         {&style.radius->topLeft, &style.radius->topRight, &style.radius->bottomRight, &style.radius->bottomLeft})
        *corner = Px(4);
    style.shadow = std::make_unique<CShadowStyle>();
    style.shadow->offsetX = Px(2);
    style.shadow->offsetY = Px(2);
    style.shadow->blur = Px(3);
    style.shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 96);
}

}
