#include "model/CActionChangeSize.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"

void CActionChangeSize::SetElements(const CElementList& elements, int handle, int dx, int dy, int option)
{
    dx_ = dx;
    dy_ = dy;
    handle_ = handle;
    resizeOption_ = option;
    elements_ = elements;
    for (CElemeBaseAttrModel* element : elements) {
        const CElemeGeometrySnapshot* snapshot = element->geometrySnapshot.get();
        if (!snapshot) {
            records_[element->GetId()] = RecordLive(*element);
            continue;
        }
        Record record;
        record.width = snapshot->width;
        record.height = snapshot->height;
        record.floatSaved = CloneIntPair(snapshot->floatSaved.get());
        records_[element->GetId()] = std::move(record);
        element->geometrySnapshot.reset();
    }
}

CActionChangeSize::Record CActionChangeSize::RecordLive(const CElemeBaseAttrModel& element)
{
    Record record;
    record.width = element.width;
    record.height = element.height;
    record.floatSaved = CloneIntPair(element.floatSaved.get());
    return record;
}

void CActionChangeSize::Swap()
{
    dx_ = -dx_;
    dy_ = -dy_;
    CPageSelection& selection = owner_->GetSelection();
    CIntRect rect = selection.GetBounds();
    selection.Clear(false);
    std::map<std::wstring, Record> current;
    for (CElemeBaseAttrModel* element : elements_) {
        selection.Add(element, false);
        current[element->GetId()] = RecordLive(*element);
    }
    CDragOptions options;
    options.resizeActionOption = resizeOption_;
    selection.ResizeBy(handle_, static_cast<float>(dx_), static_cast<float>(dy_), false, options);
    CIntRect dragRect;
    selection.EndDrag(dragRect, false);
    rect = UnionRects(dragRect, rect);
    for (CElemeBaseAttrModel* element : elements_) {
        const auto record = records_.find(element->GetId());
        if (record == records_.end())
            continue;
        element->width = record->second.width;
        element->height = record->second.height;
        element->floatSaved = CloneIntPair(record->second.floatSaved.get());
    }
    records_ = std::move(current);
    owner_->SetModifiedRect(rect, true);
    owner_->NotifySelection(kSelectionChanged);
}
