/*
 * Sets up a check grid at its parent's top left corner and gathers its ticked rows.
 */
#include "editors/dynamic/ExportCheckGrid.h"

#include "editors/dynamic/DialogGridStyle.h"

namespace exportgrid {

namespace {

constexpr float kBoxSize = 10;
constexpr int kCheckWidth = 20;
constexpr os::COLORREF kBoxColour = 0x393939;

}

void Create(CGridViewWnd& grid, os::CWnd* parent, int width, int height)
{
    grid.Create(parent, {0, 0, width, height}, kGridId);
    ApplyDialogGridStyle(grid);
    grid.SetCheckColumn(true, kBoxSize, kCheckWidth, kBoxColour, L"#");
}

std::vector<const CGridViewWnd::TR*> CheckedRows(CGridViewWnd& grid)
{
    // The pointers lead into the grid's own row list, so use them before rows are added or
    // deleted.
    std::vector<const CGridViewWnd::TR*> rows;
    for (const CGridViewWnd::TR& row : *grid.GetRows())
        if (row.checked)
            rows.push_back(&row);
    return rows;
}

}
