#pragma once
// One side of a box diagram in a style tab: its label and where it sits,
// the edge line and pen of the border tab, the value strip of the padding
// family, and whether the side holds a value and can be clicked.
#include "platform/gfx/Pen.h"
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>

struct CStyleSideItem {
    // Side codes, as the diagram tabs and the layout engine number them.
    static constexpr int kLeft = 1;
    static constexpr int kTop = 2;
    static constexpr int kRight = 4;
    static constexpr int kBottom = 8;

    std::wstring label;
    os::POINT start;
    os::POINT end;
    int side = kLeft;
    std::unique_ptr<gfx::Pen> pen;
    os::RECT strip;
    os::RECT labelRect;
    int hasValue = 0;
    int enabled = 1;
};
