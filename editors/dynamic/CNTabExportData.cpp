/*
 * Lists the current project's data sources in a check grid and hands back the ticked ones. Each
 * row carries a pointer to the project's own record, so that record must stay in place until
 * GetCheckedSources has read it. Without a project the grid has columns but no rows.
 */
#include "editors/dynamic/CNTabExportData.h"

#include "editors/dynamic/ExportCheckGrid.h"
#include "editors/dynamic/RecordGridRows.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

constexpr int kNameWidth = 150;
// The name column's 150 plus 30 kept free, 20 of it for the check column: a page 600 wide gives
// the alias 420.
constexpr int kAliasNarrowing = 180;

}

bool CNTabExportData::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CNTabExportData");
    const int width = rect.right - rect.left;
    exportgrid::Create(grid_, this, width, rect.bottom - rect.top);
    grid_.AddColumn(L"名称", kNameWidth);
    grid_.AddColumn(L"别名", width - kAliasNarrowing);
    if (CProjectModel* project = StoreServices().GetCurrentProject())
        for (auto& [name, source] : project->GetTables())
            AddRecordRow(grid_, &source, std::vector<std::wstring>{source.name, source.alias});
    grid_.Relayout();
    return created;
}

std::map<std::wstring, CDataTableInfo> CNTabExportData::GetCheckedSources()
{
    std::map<std::wstring, CDataTableInfo> sources;
    for (const CGridViewWnd::TR* row : exportgrid::CheckedRows(grid_)) {
        const auto& source = *static_cast<const CDataTableInfo*>(row->data);
        // Keyed by the record's own name, so of two ticked records with one name the later row
        // wins.
        sources[source.name] = source;
    }
    return sources;
}
