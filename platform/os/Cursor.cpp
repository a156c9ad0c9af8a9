/*
 * Hands out shared cursor handles, which are pointers into a process-wide table with one map for
 * system numbers and one for program resource ids. Both loaders reject an unknown id before taking
 * the table's lock, so the maps hold valid entries only.
 */
#include "platform/os/Cursor.h"

#include "platform/os/Resources.h"
#include "platform/os/WinConstants.h"

#include <map>
#include <mutex>

namespace os {
namespace {

struct CursorTable {
    std::mutex lock;
    std::map<int, Cursor> system;
    std::map<int, Cursor> program;
};

CursorTable& Table()
{
    static CursorTable table;
    return table;
}

bool IsSystemCursor(int idc)
{
    switch (idc) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_SIZENWSE:
    case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL: case IDC_NO:
    case IDC_HAND:
        return true;
    default:
        return false;
    }
}

}

HCURSOR LoadSystemCursor(int idc)
{
    if (!IsSystemCursor(idc))
        return nullptr;
    CursorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // An existing entry is kept, so equal numbers give equal handles; map nodes never move, so
    // earlier handles survive later insertions.
    auto [it, added] = table.system.try_emplace(idc, Cursor{idc, false, {}});
    return &it->second;
}

HCURSOR LoadProgramCursor(int resourceId)
{
    auto resource = FindCursorResource(resourceId);
    if (!resource)
        return nullptr;
    CursorTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto [it, added] = table.program.try_emplace(resourceId, Cursor{resourceId, true, resource->hotSpot});
    return &it->second;
}

}
