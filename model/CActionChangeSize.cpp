/*
 * Undoes and redoes a resize of several elements by one handle. SetElements takes all the data,
 * from a geometry snapshot or the live element, so it must run before the first Swap. Swap gives
 * the records a drag to run, with RecordLive and WriteBack to read and restore the exact sizes.
 */
#include "model/CActionChangeSize.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/StyleCopy.h"

void CActionChangeSize::SetElements(const CElementList& elements, int handle, int dx, int dy, int option)
{
    dx_ = dx;
    dy_ = dy;
    handle_ = handle;
    resizeOption_ = option;
    elements_ = elements;
    records_.Take(elements, &RecordSnapshot, &RecordLive);
}

CActionChangeSize::Record CActionChangeSize::RecordSnapshot(const CElemeBaseAttrModel&,
                                                             const CElemeGeometrySnapshot& snapshot)
{
    Record record;
    record.width = snapshot.width;
    record.height = snapshot.height;
    record.floatSaved = CloneIntPair(snapshot.floatSaved.get());
    return record;
}

// Clones floatSaved instead of moving it, so the element and the record each own a separate pair.
void CActionChangeSize::WriteBack(CElemeBaseAttrModel& element, const Record& record)
{
    element.width = record.width;
    element.height = record.height;
    element.floatSaved = CloneIntPair(record.floatSaved.get());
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
    // The signs flip on each swap: a dx of 8 replays as -8 for undo and 8 for redo, through the
    // same handle.
    dx_ = -dx_;
    dy_ = -dy_;
    CDragOptions options;
    options.resizeActionOption = resizeOption_;
    const auto drag = [&](CSelectionSide& selection) {
        selection.ResizeBy(handle_, static_cast<float>(dx_), static_cast<float>(dy_), false, options);
    };
    const CIntRect rect = records_.Replay(owner_->GetSelection(), elements_, drag, &RecordLive, &WriteBack);
    owner_->SetModifiedRect(rect, true);
    owner_->NotifySelection(kSelectionChanged);
}
