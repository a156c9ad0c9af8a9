#pragma once
// The check grid of the export wizard's data, event and image pages: the
// dialogs' grid look with a regular header and a "#" check column.
#include <vector>

#include "canvas/draw/CGridViewWnd.h"

namespace exportgrid {

constexpr os::UINT kGridId = 1564;

void Create(CGridViewWnd& grid, os::CWnd* parent, int width, int height);
// The rows the user ticked, in grid order.
std::vector<const CGridViewWnd::TR*> CheckedRows(CGridViewWnd& grid);

}
