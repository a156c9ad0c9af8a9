#include "model/CActionMove.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

void CActionMove::SetElements(const CElementList& elements, int dx, int dy, int snapshotFlag)
{
    dx_ = dx;
    dy_ = dy;
    snapshotFlag_ = snapshotFlag;
    elements_ = elements;
    for (CElemeBaseAttrModel* element : elements) {
        const CElemeGeometrySnapshot* snapshot = element->geometrySnapshot.get();
        if (!snapshot) {
            records_[element->GetId()] = RecordLive(*element);
            continue;
        }
        // A flow element is placed by its margins: those are what an undo
        // has to bring back, not its (unset) position sides.
        Record record;
        record.sides = element->IsPositioned() ? snapshot->position : snapshot->margins;
        record.height = snapshot->height;
        record.width = snapshot->width;
        record.floatSaved = CloneIntPair(snapshot->floatSaved.get());
        records_[element->GetId()] = std::move(record);
        element->geometrySnapshot.reset();
    }
}

CActionMove::Record CActionMove::RecordLive(const CElemeBaseAttrModel& element)
{
    Record record;
    if (!element.IsPositioned())
        record.sides = element.margins;
    else if (element.position)
        record.sides = *element.position;
    record.height = element.height;
    record.width = element.width;
    record.floatSaved = CloneIntPair(element.floatSaved.get());
    return record;
}

void CActionMove::WriteBack(CElemeBaseAttrModel& element, const Record& record)
{
    if (element.IsPositioned()) {
        if (!element.position)
            element.position = std::make_unique<CBoxSides>();
        *element.position = record.sides;
    } else {
        element.margins = record.sides;
    }
    element.height = record.height;
    element.width = record.width;
    element.floatSaved = CloneIntPair(record.floatSaved.get());
}

void CActionMove::Swap()
{
    dx_ = -dx_;
    dy_ = -dy_;
    CPageSelection& selection = owner_->GetSelection();
    if (!selection.HasSelection()) {
        for (CElemeBaseAttrModel* element : elements_)
            selection.Add(element, false);
    }
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    std::map<std::wstring, Record> current;
    for (CElemeBaseAttrModel* element : elements_) {
        selection.Add(element, false);
        current[element->GetId()] = RecordLive(*element);
    }
    selection.MoveBy(static_cast<float>(dx_), static_cast<float>(dy_));
    CIntRect dragRect;
    selection.EndDrag(dragRect, false);
    rect = UnionRects(dragRect, rect);
    for (CElemeBaseAttrModel* element : elements_) {
        const auto record = records_.find(element->GetId());
        if (record != records_.end())
            WriteBack(*element, record->second);
    }
    records_ = std::move(current);
    owner_->SetModifiedRect(rect, true);
    owner_->NotifySelection(kSelectionChanged);
}
