/*
 * Replays a group of per-element moves backwards or forwards through the selection, then puts the
 * recorded left and top margins and float pair back. Each Swap flips the offsets and replaces the
 * records with the state it found, so the next call goes the other way. SetEntries must run first,
 * since it fills both the entries and the records.
 */
#include "model/CActionTypese.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

void CActionTypese::SetEntries(const std::vector<Entry>& entries)
{
    entries_ = entries;
    CElementList elements;
    for (const Entry& entry : entries)
        elements.push_back(entry.element);
    records_.Take(elements, &RecordSnapshot, &RecordLive);
}

CActionTypese::Record CActionTypese::RecordSnapshot(const CElemeBaseAttrModel&, const CElemeGeometrySnapshot& snapshot)
{
    Record record;
    record.margins = snapshot.margins;
    record.floatSaved = CloneIntPair(snapshot.floatSaved.get());
    return record;
}

CActionTypese::Record CActionTypese::RecordLive(const CElemeBaseAttrModel& element)
{
    Record record;
    record.margins = element.margins;
    record.floatSaved = CloneIntPair(element.floatSaved.get());
    return record;
}

void CActionTypese::Swap()
{
    CSelectionSide& selection = owner_->GetSelection();
    if (!selection.HasSelection()) {
        // With nothing selected, the entries stand in, so the repaint area covers where they were
        // before the move.
        for (const Entry& entry : entries_)
            selection.Add(entry.element, false);
    }
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    std::map<std::wstring, Record> current;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        CElemeBaseAttrModel* element = entry.element;
        selection.Clear(false);
        // Taken before the move and also for entries with no offset, as it is what the next Swap
        // restores.
        current[element->GetId()] = RecordLive(*element);
        // An entry recorded with dx 12 is moved by -12 on the first Swap and by 12 on the second.
        entry.dx = -entry.dx;
        entry.dy = -entry.dy;
        if (entry.dx == 0 && entry.dy == 0)
            continue;
        // The neighbours follow once, after the last element has moved.
        CDragOptions options;
        options.layoutAfterDrag = i + 1 == entries_.size();
        selection.Add(element, false);
        selection.MoveBy(static_cast<float>(entry.dx), static_cast<float>(entry.dy), options);
        CIntRect out;
        selection.EndDrag(out, false);
        rect = UnionRects(rect, out);
        const Record* record = records_.Find(element->GetId());
        if (!record)
            continue;
        // Overwrites what the drag wrote; the right and bottom margins stay as the drag left them.
        element->margins.left = record->margins.left;
        element->margins.top = record->margins.top;
        element->floatSaved = CloneIntPair(record->floatSaved.get());
    }
    for (const Entry& entry : entries_)
        selection.Add(entry.element, false);
    // Only now, because the loop above still reads the old records.
    records_.ReplaceAll(std::move(current));
    owner_->SetModifiedRect(UnionRects(rect, selection.GetBounds()), false);
    owner_->NotifySelection(kSelectionChanged);
}
