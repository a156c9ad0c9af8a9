/*
 * Keeps the records of one edit in a list, with an index at the last applied one, -1 when there is
 * none. Undo applies that record and steps back, redo steps forward and applies; each time the
 * record turns into its inverse.
 */
#include "canvas/CTextUndoHistory.h"

void CTextUndoHistory::SetCallbacks(CTextUndoRecord::ApplyFunction apply, CaptureFunction capture)
{
    apply_ = std::move(apply);
    capture_ = std::move(capture);
}

CTextUndoRecord& CTextUndoHistory::Push(std::unique_ptr<CTextUndoRecord> record)
{
    if (capture_)
        capture_(*record);
    return PushPrepared(std::move(record));
}

CTextUndoRecord& CTextUndoHistory::PushPrepared(std::unique_ptr<CTextUndoRecord> record)
{
    record->apply = apply_;
    while (index_ + 1 < int(records_.size()))
        records_.pop_back();
    records_.push_back(std::move(record));
    // Past 500 the oldest record goes and index_ stays at 499, which is again the newest.
    if (records_.size() <= kCapacity)
        ++index_;
    else
        records_.erase(records_.begin());
    return *records_.back();
}

void CTextUndoHistory::Undo()
{
    if (index_ < 0)
        return;
    CTextUndoRecord& record = *records_[std::size_t(index_)];
    --index_;
    record.Apply();
}

void CTextUndoHistory::Redo()
{
    if (index_ < -1 || index_ >= int(records_.size()) - 1)
        return;
    ++index_;
    records_[std::size_t(index_)]->Apply();
}

void CTextUndoHistory::Clear()
{
    records_.clear();
    index_ = -1;
}
