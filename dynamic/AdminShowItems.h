#pragma once
// The columns a data source's generated back end lists, in their order:
// one item per column, ticked when listed, and the moves that reorder them.
#include <memory>
#include <string>
#include <vector>

#include "store/CDataTableInfo.h"

class CProjectModel;

struct AdminShowItem {
    int position = 0;
    std::wstring name;
    std::wstring alias;
    int shown = 0;
};

using AdminShowItems = std::vector<std::unique_ptr<AdminShowItem>>;

// One item per column in stored order: a listed column takes its number in
// the shown-fields text; the others follow the listed names' count on.
void LoadAdminShowItems(const CDataTableInfo& table, AdminShowItems& items);
// Ascending by position; equal positions keep their order.
void SortAdminShowItems(AdminShowItems& items);
// Swaps the positions of the (sorted) item at index and its neighbour
// above or below; false when there is none.
bool MoveAdminShowItem(AdminShowItems& items, std::size_t index, bool up);
// Gives the (sorted) item at index the position and moves the items
// between its old and new place by one; the items are sorted again.
void SetAdminShowPosition(AdminShowItems& items, std::size_t index, int position);
// The names joined with "|", without "|" at either end.
std::wstring JoinAdminShowNames(const std::vector<std::wstring>& names);

enum class AdminShowSaveOutcome {
    Saved,
    NoSuchSource,     // the project has no data source of that name
    ProjectNotSaved,  // the project file could not be written (the user was told)
};
// The source's shown-fields text set to shown and the project written; when
// the file cannot be written the source keeps its old text.
AdminShowSaveOutcome SaveAdminShowFields(CProjectModel& project, const std::wstring& source, const std::wstring& shown);
