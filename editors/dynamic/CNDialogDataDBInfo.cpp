/*
 * Shows the first sample row of a binding as name/value lines and lets the user fetch it again.
 * OnInitDialog copies the binding into working_, fills the grid from that copy and hashes the text
 * shown. RefreshData requeries into the copy and renews signature_, while openingSignature_ keeps
 * its first value. OnOK compares the two hashes and writes the sample rows back when they differ.
 */
#include "editors/dynamic/CNDialogDataDBInfo.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "dynamic/BindingPreviewRows.h"
#include "editors/dynamic/DataViewerParts.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/helpers/Md5Helpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CStoreServices.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

constexpr int kNameWidth = 150;
constexpr int kValueMargin = 160;

}

CNDialogDataDBInfo::CNDialogDataDBInfo(CDataSourceBinding* binding) : binding_(binding)
{
    SetTitle(L"数据详情");
}

CNDialogDataDBInfo::~CNDialogDataDBInfo() = default;

bool CNDialogDataDBInfo::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateViewerGrid(grid_, *this, kGridId);
    grid_.AddColumn(L"名称", kNameWidth);
    // The value column takes the rest of the width: 700 leaves 540. The clamp stops a narrow
    // dialog from asking for a negative width.
    grid_.AddColumn(L"对应值", std::max(0, Width() - kValueMargin));
    // Laid out once with its columns: from here on every fill repaints it.
    grid_.Relayout();
    CreateRefreshButton(refresh_, *this, kRefreshId);
    // Must be gathered before FillRows, which tags a column with its event when the current page
    // has that event.
    if (CPageView* view = CanvasServices().GetCurrentView())
        if (const CPageData* page = view->GetDocument().GetPageData())
            for (const auto& [name, event] : page->jsEvents)
                pageEvents_.insert(name);
    working_ = *binding_;
    const std::wstring shown = FillRows();
    if (!shown.empty())
        openingSignature_ = Md5OfText(shown);
    signature_ = openingSignature_;
    return result;
}

std::wstring CNDialogDataDBInfo::FillRows()
{
    grid_.DeleteAllRows();
    std::wstring shown;
    // With no sample row the chosen column names are still listed, with empty values, and "" is
    // returned.
    if (working_.sampleRows.empty()) {
        for (const std::wstring& name : working_.script.columns) {
            const std::wstring cells[] = {name, L""};
            AddRecordRow(grid_, nullptr, cells);
        }
    } else {
        for (const auto& [column, value] : working_.sampleRows.front()) {
            std::wstring name = column;
            const auto event = working_.valueMap.find(column);
            if (event != working_.valueMap.end() && pageEvents_.count(event->second))
                name += fmt::format(L"[{}]", event->second);
            // The name goes in with its event tag, so the hash covers what the grid shows.
            shown += name + value;
            const std::wstring cells[] = {name, value};
            AddRecordRow(grid_, nullptr, cells);
        }
    }
    grid_.RelayoutAndRedraw();
    return shown;
}

void CNDialogDataDBInfo::RefreshData()
{
    // The script is read from the binding but the rows land in working_, so closing without OK
    // leaves the binding as it was.
    const std::wstring error = RequeryPreviewRows(binding_->script, working_);
    // Given up by the user: the rows stay, nothing to tell.
    if (error == CDataSQL::kCancelledText)
        return;
    if (!error.empty()) {
        AppServices().ShowAlert(error, os::kPromptOk);
        return;
    }
    const std::wstring shown = FillRows();
    if (!shown.empty())
        signature_ = Md5OfText(shown);
}

void CNDialogDataDBInfo::OnOK()
{
    // The same hash ends as a cancel, so the caller sees no change.
    if (IsSameTextNoCase(signature_, openingSignature_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    binding_->sampleRows = working_.sampleRows;
    CUIDialogShadow::OnOK();
}

os::LRESULT CNDialogDataDBInfo::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::ButtonClicked) {
        RefreshData();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}
