/*
 * Lists the files found under the project's HTML\Images folder and returns the texts of the ticked
 * rows. No record stands behind a row, so its data is null and the cell text itself is the result.
 * Without a project the grid stays empty.
 */
#include "editors/dynamic/CNTabExportImage.h"

#include "editors/dynamic/ExportCheckGrid.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/helpers/PathHelpers.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

constexpr int kNameNarrowing = 30;
const wchar_t kImagesFolder[] = L"Images";

}

bool CNTabExportImage::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CNTabExportImage");
    const int width = rect.right - rect.left;
    exportgrid::Create(grid_, this, width, rect.bottom - rect.top);
    grid_.AddColumn(L"图片名称", width - kNameNarrowing);
    if (CProjectModel* project = StoreServices().GetCurrentProject()) {
        const std::wstring folder = project->folder + L"\\HTML\\" + kImagesFolder;
        std::vector<FolderEntryInfo> entries;
        EnumFolderEntries(folder, entries, true);
        // Folders and links get no row. Cutting the folder's length off the full path keeps the
        // leading backslash: under C:\P\HTML\Images, the file C:\P\HTML\Images\a\b.png becomes
        // Images\a\b.png. This relies on fullPath starting with folder exactly as it was passed
        // in.
        for (const FolderEntryInfo& entry : entries)
            if (!entry.isFolder && !entry.isLink)
                AddRecordRow(grid_, nullptr,
                             std::vector<std::wstring>{kImagesFolder + entry.fullPath.substr(folder.size())});
    }
    grid_.Relayout();
    return created;
}

std::vector<std::wstring> CNTabExportImage::GetCheckedImages()
{
    std::vector<std::wstring> images;
    for (const CGridViewWnd::TR* row : exportgrid::CheckedRows(grid_))
        images.push_back(row->cells.at(0).text);
    return images;
}
