#include "model/CActionTypese.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

void CActionTypese::SetEntries(const std::vector<Entry>& entries)
{
    entries_ = entries;
    for (const Entry& entry : entries) {
        CElemeBaseAttrModel* element = entry.element;
        const CElemeGeometrySnapshot* snapshot = element->geometrySnapshot.get();
        if (!snapshot) {
            records_[element->GetId()] = RecordLive(*element);
            continue;
        }
        Record record;
        record.margins = snapshot->margins;
        record.floatSaved = CloneIntPair(snapshot->floatSaved.get());
        records_[element->GetId()] = std::move(record);
        element->geometrySnapshot.reset();
    }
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
    CPageSelection& selection = owner_->GetSelection();
    if (!selection.HasSelection()) {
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
        current[element->GetId()] = RecordLive(*element);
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
        const auto record = records_.find(element->GetId());
        if (record == records_.end())
            continue;
        element->margins.left = record->second.margins.left;
        element->margins.top = record->second.margins.top;
        element->floatSaved = CloneIntPair(record->second.floatSaved.get());
    }
    for (const Entry& entry : entries_)
        selection.Add(entry.element, false);
    records_ = std::move(current);
    owner_->SetModifiedRect(UnionRects(rect, selection.GetBounds()), false);
    owner_->NotifySelection(kSelectionChanged);
}
