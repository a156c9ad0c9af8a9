/*
 * Writes a record's texts into a grid row, creating cells only when the row has none.
 */
#include "editors/dynamic/RecordGridRows.h"

void SetRowCells(CGridViewWnd& grid, CGridViewWnd::TR& row, std::span<const std::wstring> texts)
{
    if (row.cells.empty()) {
        for (const std::wstring& text : texts)
            grid.AddCell(&row, text);
        return;
    }
    // Stops at the shorter list: with three cells and two texts, the third cell keeps its old
    // text.
    for (size_t i = 0; i < row.cells.size() && i < texts.size(); ++i) {
        row.cells[i].text = texts[i];
        row.cells[i].naturalWidth = 0;
    }
}

void AddRecordRow(CGridViewWnd& grid, void* record, std::span<const std::wstring> texts)
{
    CGridViewWnd::TR row;
    row.data = record;
    SetRowCells(grid, row, texts);
    grid.AddRow(row, false);
}
