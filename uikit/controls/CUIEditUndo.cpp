/*
 * Removes the selected cells and keeps one reversible step for the edit box. A removal stores the
 * cells with the caret and scroll from before it, and undoing swaps the text between its two
 * states and flips the record. The record is kept afterwards, so a second undo acts as a redo.
 * Cell positions are counted from the cell before the change, with -1 for the start of the text.
 */
#include "uikit/controls/CUIEdit.h"

#include <algorithm>

// The end is clamped to the cells present, and a start past the end removes nothing. RecalcX has
// to follow every change of cells_, because callers go on to read cell.x.
void CUIEdit::RemoveCells(int after, std::size_t count)
{
    const std::size_t from = std::size_t(after + 1);
    const std::size_t to = std::min(cells_.size(), from + count);
    if (from < to)
        cells_.erase(cells_.begin() + std::ptrdiff_t(from), cells_.begin() + std::ptrdiff_t(to));
    RecalcX();
}

void CUIEdit::InsertCells(int after, const std::vector<CUIEditCell>& cells)
{
    cells_.insert(cells_.begin() + (after + 1), cells.begin(), cells.end());
    RecalcX();
}

// Without a record the removal becomes the new undo step and replaces the old one; with one, only
// the caller's record is filled and undo_ stays as it is. Only cells lying wholly inside the
// selection are taken. Returns false if none were, though the selection is cleared even then.
bool CUIEdit::DeleteSelection(CUIEditUndoRecord* record, std::wstring* removedText)
{
    if (!HasSelection())
        return false;
    if (!record) {
        undo_ = std::make_unique<CUIEditUndoRecord>();
        undo_->inserted = 0;
        typingRun_ = false;
        record = undo_.get();
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < int(cells_.size()); ++i) {
        const CUIEditCell& cell = cells_[std::size_t(i)];
        if (cell.x >= selStart_ && cell.x + cell.width <= selEnd_) {
            if (first < 0)
                first = i;
            last = i;
            record->cells.push_back(cell);
            if (removedText)
                *removedText += password_ ? cell.real : cell.display;
        }
    }
    selStart_ = selEnd_ = 0;
    if (first < 0)
        return false;
    // Caret and scroll must be stored before they are changed below, as Undo restores them.
    record->caretX = caretX_;
    record->scroll = scroll_;
    record->caretIndex = caretIndex_;
    record->indexBefore = first - 1;
    // Read before RemoveCells, since this cell is about to go.
    const int x = cells_[std::size_t(first)].x;
    RemoveCells(first - 1, std::size_t(last - first + 1));
    const int start = TextStart();
    const int area = std::max(1, TextAreaWidth());
    if (cells_.empty()) {
        caretIndex_ = -1;
        scroll_ = 0;
        caretX_ = start;
    } else {
        caretIndex_ = first - 1;
        // If the cut lies left of the view, scrolling goes back to a multiple of the area: x = 250
        // with area 100 gives scroll_ 200 and a caret 50 from the text start. The area is at least
        // 1, so the remainder never divides by zero.
        if (x < scroll_) {
            scroll_ = x - x % area;
            caretX_ = start + x % area;
        } else {
            caretX_ = start + x - scroll_;
        }
    }
    PlaceCaret();
    Invalidate(false);
    return true;
}

// The cell index that the caret x stands after, so the two agree.
void CUIEdit::SyncCaretIndexToX()
{
    // Back from window x to text offset; the index stays -1 if not even the first cell ends at or
    // before it.
    const int textX = caretX_ - TextStart() + scroll_;
    caretIndex_ = -1;
    for (int i = 0; i < int(cells_.size()) && cells_[std::size_t(i)].x + cells_[std::size_t(i)].width <= textX; ++i)
        caretIndex_ = i;
}

void CUIEdit::Undo()
{
    if (!undo_)
        return;
    selStart_ = selEnd_ = 0;
    CUIEditUndoRecord& record = *undo_;
    const int start = TextStart();
    const int area = std::max(1, TextAreaWidth());
    // A record that no longer fits the cells is left alone.
    if (record.indexBefore >= int(cells_.size())
        || (record.inserted && record.indexBefore + 1 + int(record.cells.size()) > int(cells_.size()))) {
        undo_.reset();
        return;
    }
    if (record.inserted) {
        RemoveCells(record.indexBefore, record.cells.size());
        if (!record.nested) {
            caretIndex_ = record.indexBefore;
            const int textX =
                caretIndex_ >= 0 ? cells_[std::size_t(caretIndex_)].x + cells_[std::size_t(caretIndex_)].width : 0;
            // Prefers the recorded scroll, then the current one, as long as the caret is in view;
            // only otherwise does it jump to a multiple of the area.
            if (textX >= record.scroll && textX - record.scroll <= area) {
                scroll_ = record.scroll;
            } else if (textX < scroll_ || textX - scroll_ > area) {
                scroll_ = textX - textX % area;
            }
            caretX_ = start + textX - scroll_;
        } else {
            // The typed cells are already out, so the replaced ones go back at their old index and
            // are selected again.
            CUIEditUndoRecord& nested = *record.nested;
            InsertCells(nested.indexBefore, nested.cells);
            const CUIEditCell& firstBack = cells_[std::size_t(nested.indexBefore + 1)];
            const CUIEditCell& lastBack = cells_[std::size_t(nested.indexBefore + int(nested.cells.size()))];
            selStart_ = firstBack.x;
            selEnd_ = lastBack.x + lastBack.width;
            caretX_ = nested.caretX;
            scroll_ = nested.scroll;
            SyncCaretIndexToX();
        }
    } else {
        // The replaced selection must leave first, because record.indexBefore counts cells in the
        // text without it.
        if (record.nested)
            RemoveCells(record.nested->indexBefore, record.nested->cells.size());
        InsertCells(record.indexBefore, record.cells);
        const int from = record.indexBefore >= 0
                             ? cells_[std::size_t(record.indexBefore)].x + cells_[std::size_t(record.indexBefore)].width
                             : 0;
        int total = 0;
        for (const CUIEditCell& cell : record.cells)
            total += cell.width;
        selStart_ = from;
        selEnd_ = from + total;
        caretX_ = record.caretX;
        scroll_ = record.scroll;
        SyncCaretIndexToX();
    }
    record.inserted = record.inserted ? 0 : 1;
    PlaceCaret();
    Invalidate(false);
}
