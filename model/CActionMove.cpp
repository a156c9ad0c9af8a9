/*
 * Undoes a drag in two steps: the opposite move is replayed through the page's selection, then the
 * recorded lengths are written back. Records are taken from geometry snapshots or live values and
 * share one layout, so the same write-back serves undo and redo.
 */
#include "model/CActionMove.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/helpers/StyleCopy.h"

void CActionMove::SetElements(const CElementList& elements, int dx, int dy, int snapshotFlag)
{
    dx_ = dx;
    dy_ = dy;
    snapshotFlag_ = snapshotFlag;
    elements_ = elements;
    records_.Take(elements, &RecordSnapshot, &RecordLive);
}

CActionMove::Record CActionMove::RecordSnapshot(const CElemeBaseAttrModel& element,
                                                const CElemeGeometrySnapshot& snapshot)
{
    // A flow element is placed by its margins: those are what an undo has
    // to bring back, not its (unset) position sides.
    Record record;
    record.sides = element.IsPositioned() ? snapshot.position : snapshot.margins;
    record.height = snapshot.height;
    record.width = snapshot.width;
    record.floatSaved = CloneIntPair(snapshot.floatSaved.get());
    return record;
}

CActionMove::Record CActionMove::RecordLive(const CElemeBaseAttrModel& element)
{
    // A positioned element without a position block gets default-constructed sides in its record.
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

// The record does not say whether its sides are position sides or margins, so it fits only while
// the element has the placement it was recorded with.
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
    // The deltas change sign on each call: a drag by (10, -4) is undone with (-10, 4), and the
    // following redo moves by (10, -4) again.
    dx_ = -dx_;
    dy_ = -dy_;
    CSelectionSide& selection = owner_->GetSelection();
    // The replay moves the selection, so an empty one is filled with the recorded elements first.
    if (!selection.HasSelection()) {
        for (CElemeBaseAttrModel* element : elements_)
            selection.Add(element, false);
    }
    const auto drag = [&](CSelectionSide& replaying) {
        replaying.MoveBy(static_cast<float>(dx_), static_cast<float>(dy_));
    };
    const CIntRect rect = records_.Replay(selection, elements_, drag, &RecordLive, &WriteBack);
    owner_->SetModifiedRect(rect, true);
    owner_->NotifySelection(kSelectionChanged);
}
