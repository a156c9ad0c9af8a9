#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "canvas/CTextUndoRecord.h"

// The keystrokes of one in-place edit, undone and redone with Ctrl+Z and
// Ctrl+Y; emptied when the edit ends, so the page history sees one change.
class CTextUndoHistory {
public:
    static constexpr std::size_t kCapacity = 500;

    using CaptureFunction = std::function<void(CTextUndoRecord& record)>;

    void SetCallbacks(CTextUndoRecord::ApplyFunction apply, CaptureFunction capture);
    // Captures the editor's state into the record, then PushPrepared.
    CTextUndoRecord& Push(std::unique_ptr<CTextUndoRecord> record);
    // Drops the redo tail and appends; past the capacity the oldest goes.
    CTextUndoRecord& PushPrepared(std::unique_ptr<CTextUndoRecord> record);
    void Undo();
    void Redo();
    void Clear();

    int GetIndex() const { return index_; }
    std::size_t GetCount() const { return records_.size(); }
    const CTextUndoRecord& At(std::size_t index) const { return *records_[index]; }

private:
    std::vector<std::unique_ptr<CTextUndoRecord>> records_;
    int index_ = -1;
    CTextUndoRecord::ApplyFunction apply_;
    CaptureFunction capture_;
};
