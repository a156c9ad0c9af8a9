/*
 * Shows the current project's server events in a check grid, one row each with name, request type,
 * class and main function, and collects the ticked ones. The rows point at the project's own event
 * records instead of holding copies, so those records must not move or go away before
 * GetCheckedEvents has copied them out.
 */
#include "editors/dynamic/CNTabExportEvent.h"

#include "editors/dynamic/ExportCheckGrid.h"
#include "editors/dynamic/RecordGridRows.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

constexpr int kNameWidth = 150;
constexpr int kMethodWidth = 100;
constexpr int kClassWidth = 100;
// The three fixed columns take 150 + 100 + 100 = 350, and 30 more stay free for the check column:
// a page 600 wide leaves the main function 220.
constexpr int kFunctionNarrowing = 380;

// A request type outside these three gives an empty cell, and the event can still be ticked.
std::wstring MethodText(std::int32_t method)
{
    switch (method) {
    case EventMethod::Get: return L"GET";
    case EventMethod::Post: return L"POST";
    case EventMethod::Load: return L"LOAD";
    default: return L"";
    }
}

}

bool CNTabExportEvent::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CNTabExportEvent");
    const int width = rect.right - rect.left;
    exportgrid::Create(grid_, this, width, rect.bottom - rect.top);
    grid_.AddColumn(L"事件名称", kNameWidth);
    grid_.AddColumn(L"类型", kMethodWidth);
    grid_.AddColumn(L"类名称", kClassWidth);
    grid_.AddColumn(L"主函数名称", width - kFunctionNarrowing);
    if (CProjectModel* project = StoreServices().GetCurrentProject())
        for (auto& [name, event] : project->GetServerEvents())
            AddRecordRow(grid_, &event,
                         std::vector<std::wstring>{event.name, MethodText(event.requestType), event.className,
                                                   event.mainFunction});
    grid_.Relayout();
    return created;
}

std::map<std::wstring, ServerEventRecord> CNTabExportEvent::GetCheckedEvents()
{
    std::map<std::wstring, ServerEventRecord> events;
    for (const CGridViewWnd::TR* row : exportgrid::CheckedRows(grid_)) {
        const auto& event = *static_cast<const ServerEventRecord*>(row->data);
        // The row's cells are for display only; the whole record is copied, so later changes to
        // the project's event do not reach the result.
        events[event.name] = event;
    }
    return events;
}
