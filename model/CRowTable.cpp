#include "model/CRowTable.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/LayoutHelpers.h"

CRowIdEntry* CRowTable::FindRow(const std::wstring& rowId)
{
    auto found = rows_.find(rowId);
    return found == rows_.end() ? nullptr : &found->second;
}

void CRowTable::InsertRow(const std::wstring& rowId, const CRowIdEntry& entry)
{
    rows_[rowId] = entry;
}

void CRowTable::UpdateRowMember(const CElemeBaseAttrModel& element)
{
    CRowIdEntry* row = FindRow(element.rowId);
    if (!row)
        return;
    row->members[element.GetId()] = GetElementBounds(element);
    row->dirty = 1;
}

void CRowTable::RemoveRowMember(const CElemeBaseAttrModel& element)
{
    auto found = rows_.find(element.rowId);
    if (found == rows_.end())
        return;
    found->second.members.erase(element.GetId());
    found->second.dirty = 1;
    if (found->second.members.empty())
        rows_.erase(found);
}

void CRowTable::MarkChanged(const CElemeBaseAttrModel& element)
{
    if (CRowIdEntry* row = FindRow(element.rowId))
        row->dirty = 1;
}
