/*
 * Shows the sample rows of the owner's binding as a table with one grid column per script column.
 * The binding is copied into working_ on opening; both the fill and the requery work on that copy,
 * so a refresh changes what is seen here and not the owner's binding. The grid columns must exist
 * before FillRows adds cells.
 */
#include "editors/dynamic/CNDialogDataDBList.h"

#include <algorithm>

#include "dynamic/BindingPreviewRows.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/DataViewerParts.h"
#include "editors/dynamic/IBindingOwner.h"
#include "editors/dynamic/RecordGridRows.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageTextButton.h"

CNDialogDataDBList::CNDialogDataDBList(IBindingOwner& owner) : owner_(owner)
{
    SetTitle(L"数据源列表");
}

CNDialogDataDBList::~CNDialogDataDBList() = default;

bool CNDialogDataDBList::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // Without a binding working_ stays default, and the dialog opens on that.
    if (const CDataSourceBinding* binding = owner_.GetBinding())
        working_ = *binding;
    CreateViewerGrid(grid_, *this, kGridId);
    const std::vector<std::wstring>& names = working_.script.columns;
    const os::RECT area = grid_.GetClientRect();
    // The columns share the width evenly: 800 over 3 names gives 266 each. The minimum of 1 avoids
    // dividing by zero when there are no names.
    const int width = (area.right - area.left) / std::max<int>(1, int(names.size()));
    for (const std::wstring& name : names)
        grid_.AddColumn(name, width);
    // Laid out once with its columns: from here on every fill repaints it.
    grid_.Relayout();
    FillRows();
    CreateRefreshButton(refresh_, *this, kRefreshId);
    return result;
}

void CNDialogDataDBList::FillRows()
{
    grid_.DeleteAllRows();
    std::vector<std::wstring> cells;
    for (const auto& sample : working_.sampleRows) {
        cells.clear();
        // Cells follow script.columns, the order the grid columns were added in. A name the sample
        // lacks gets an empty cell, which keeps later values under their own titles.
        for (const std::wstring& name : working_.script.columns) {
            const auto value = sample.find(name);
            cells.push_back(value == sample.end() ? std::wstring() : ClipPreviewText(value->second));
        }
        AddRecordRow(grid_, nullptr, cells);
    }
    grid_.RelayoutAndRedraw();
}

void CNDialogDataDBList::RefreshData()
{
    const std::wstring error = RequeryPreviewRows(working_.script, working_);
    // Given up by the user: the old rows stay and no alert is shown.
    if (error == CDataSQL::kCancelledText)
        return;
    if (!error.empty()) {
        dialoglook::PlainAlert(error);
        return;
    }
    FillRows();
}

os::LRESULT CNDialogDataDBList::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::ButtonClicked) {
        RefreshData();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}
