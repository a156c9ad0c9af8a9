#pragma once
// Rows of a dialog grid that each show one record the dialog owns: the row
// carries its record, and its cells are the texts the dialog makes of it.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"

// A new row gets new cells; an edited row's cells take the texts and are
// measured again.
void SetRowCells(CGridViewWnd& grid, CGridViewWnd::TR& row, std::span<const std::wstring> texts);

void AddRecordRow(CGridViewWnd& grid, void* record, std::span<const std::wstring> texts);

// Deletes the row and the record it carries.
template <class Record>
void DeleteRecordRow(CGridViewWnd& grid, std::vector<std::unique_ptr<Record>>& records, CGridViewWnd::TR& row)
{
    const auto* record = static_cast<const Record*>(row.data);
    grid.DeleteRow(&row);
    std::erase_if(records, [record](const std::unique_ptr<Record>& owned) { return owned.get() == record; });
}
