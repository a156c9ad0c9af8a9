#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/CFlowScanMemo.h"
#include "model/CRowIdEntry.h"

class CElemeBaseAttrModel;

// The layout rows of one page keyed by ROWID, holding the entries by value.
// A page document keeps one; a build-all run keeps its own and hands it to
// the tree operations it makes.
class CRowTable {
public:
    CRowTable() = default;
    CRowTable(const CRowTable& other);
    CRowTable(CRowTable&& other) noexcept;
    CRowTable& operator=(const CRowTable& other);
    CRowTable& operator=(CRowTable&& other) noexcept;

    CRowIdEntry* FindRow(const std::wstring& rowId);
    void InsertRow(const std::wstring& rowId, const CRowIdEntry& entry);
    // Replaces the element's bounds in its row and marks the row dirty.
    void UpdateRowMember(const CElemeBaseAttrModel& element);
    // Drops the element from its row; a row left empty is removed.
    void RemoveRowMember(const CElemeBaseAttrModel& element);
    // Marks the element's row for a rectangle refresh at the next lookup.
    void MarkChanged(const CElemeBaseAttrModel& element);
    void EraseRow(const std::wstring& rowId);
    std::size_t Size() const { return rows_.size(); }
    // The rows in key order, as the page file stores them.
    const std::map<std::wstring, CRowIdEntry>& GetEntries() const { return rows_; }
    void Clear();
    // Where the last insertion by flow left its scan of the rows.
    CFlowScanMemo& GetFlowScanMemo() { return flowScanMemo_; }

private:
    using Rows = std::map<std::wstring, CRowIdEntry>;

    // The last rows looked up, so that a walk over a row's members or
    // back to the row before hashes no id.
    struct RecentRow {
        std::wstring_view key;  // the map's own key, alive with its row
        CRowIdEntry* entry = nullptr;
    };
    static constexpr std::size_t kRecentRows = 2;

    void Erase(Rows::iterator row);
    void RebuildIndex();
    void ForgetRecent();
    void NoteRecent(std::wstring_view key, CRowIdEntry* entry);

    Rows rows_;
    // Lookups go through a hash of the same rows, keyed by views of the
    // map's own keys: a flow insertion looks rows up once per row it passes.
    std::unordered_map<std::wstring_view, CRowIdEntry*> index_;
    // Newest first; emptied whenever a row leaves the table.
    RecentRow recent_[kRecentRows];
    CFlowScanMemo flowScanMemo_;
};
