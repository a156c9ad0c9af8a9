/*
 * Keeps the rows in an ordered map, with a hash index and a short list of recent lookups pointing
 * into the map's nodes. Whatever removes or replaces rows must therefore renew both, or they would
 * dangle. FindRow tries the recent rows, then the index; changes to members only mark a row dirty,
 * leaving its rectangle to CRowIdEntry::RefreshRect.
 */
#include "model/CRowTable.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/LayoutHelpers.h"

CRowTable::CRowTable(const CRowTable& other)
    : rows_(other.rows_)
{
    // Copying the other table's index would leave pointers into its rows, so the index is built
    // from the rows held here.
    RebuildIndex();
}

CRowTable::CRowTable(CRowTable&& other) noexcept
    : rows_(std::move(other.rows_))
{
    RebuildIndex();
    // The other table's index still points at rows now owned here, so it is emptied too.
    other.Clear();
}

CRowTable& CRowTable::operator=(const CRowTable& other)
{
    if (this != &other) {
        rows_ = other.rows_;
        RebuildIndex();
        // The remembered scan belongs to the rows just replaced.
        flowScanMemo_.Forget();
    }
    return *this;
}

CRowTable& CRowTable::operator=(CRowTable&& other) noexcept
{
    if (this != &other) {
        rows_ = std::move(other.rows_);
        RebuildIndex();
        other.Clear();
        flowScanMemo_.Forget();
    }
    return *this;
}

void CRowTable::RebuildIndex()
{
    CFlowScanMemo::Touch();
    ForgetRecent();
    index_.clear();
    index_.reserve(rows_.size());
    for (auto& [rowId, entry] : rows_)
        index_.emplace(rowId, &entry);
}

// Every access that can change a row moves the flow scan memo's epoch: the
// entry handed out may be written through.
CRowIdEntry* CRowTable::FindRow(const std::wstring& rowId)
{
    CFlowScanMemo::Touch();
    const std::wstring_view key(rowId);
    for (const RecentRow& recent : recent_) {
        if (recent.entry && recent.key == key)
            return recent.entry;
    }
    auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    // Remembers the map's own key, not the caller's string, which may not outlive the call.
    NoteRecent(found->first, found->second);
    return found->second;
}

void CRowTable::NoteRecent(std::wstring_view key, CRowIdEntry* entry)
{
    // Shifts from the back so nothing is overwritten early: with A, B remembered, noting C leaves
    // C, A.
    for (std::size_t i = kRecentRows - 1; i > 0; --i)
        recent_[i] = recent_[i - 1];
    recent_[0] = RecentRow{key, entry};
}

void CRowTable::ForgetRecent()
{
    for (RecentRow& recent : recent_)
        recent = RecentRow{};
}

void CRowTable::InsertRow(const std::wstring& rowId, const CRowIdEntry& entry)
{
    CFlowScanMemo::Touch();
    auto [row, added] = rows_.insert_or_assign(rowId, entry);
    // Replacing an existing row assigns into the same node, so the pointers to it stay valid and
    // only a new row needs indexing.
    if (added)
        index_.emplace(row->first, &row->second);
}

void CRowTable::Erase(Rows::iterator row)
{
    CFlowScanMemo::Touch();
    ForgetRecent();
    // The index goes first, since its key is a view of the string that the map node owns.
    index_.erase(row->first);
    rows_.erase(row);
}

void CRowTable::EraseRow(const std::wstring& rowId)
{
    if (auto found = rows_.find(rowId); found != rows_.end())
        Erase(found);
}

void CRowTable::Clear()
{
    CFlowScanMemo::Touch();
    ForgetRecent();
    index_.clear();
    rows_.clear();
}

void CRowTable::UpdateRowMember(const CElemeBaseAttrModel& element)
{
    CRowIdEntry* row = FindRow(element.rowId);
    if (!row)
        return;
    // Adds the element when the row does not list it yet.
    row->members[element.GetId()] = GetElementBounds(element);
    row->dirty = 1;
}

void CRowTable::RemoveRowMember(const CElemeBaseAttrModel& element)
{
    CFlowScanMemo::Touch();
    auto found = rows_.find(element.rowId);
    if (found == rows_.end())
        return;
    found->second.members.erase(element.GetId());
    found->second.dirty = 1;
    // Erasing the emptied row ends the life of pointers FindRow gave out for it.
    if (found->second.members.empty())
        Erase(found);
}

void CRowTable::MarkChanged(const CElemeBaseAttrModel& element)
{
    if (CRowIdEntry* row = FindRow(element.rowId))
        row->dirty = 1;
}
