#pragma once
// The exact lengths an undone drag puts back, by element id. They are taken
// from each element's geometry snapshot (its live values when it has none;
// the snapshot is deleted) and, at each replay of the drag through the
// selection, swapped with the live values for the next undo or redo.
#include <map>
#include <string>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CSelectionSide.h"
#include "model/helpers/RectHelpers.h"

template <class Record>
class CGeometryRecords {
public:
    // fromSnapshot(element, snapshot) and live(element) make a record.
    template <class Elements, class FromSnapshot, class Live>
    void Take(const Elements& elements, FromSnapshot fromSnapshot, Live live)
    {
        for (CElemeBaseAttrModel* element : elements) {
            const CElemeGeometrySnapshot* snapshot = element->geometrySnapshot.get();
            records_[element->GetId()] = snapshot ? fromSnapshot(*element, *snapshot) : live(*element);
            element->geometrySnapshot.reset();
        }
    }

    // Selects the elements, keeps their live values, lets drag replay the
    // move or resize, ends it unrecorded and writes the taken values back
    // (writeBack(element, record)). The area before and after the replay.
    template <class Drag, class Live, class WriteBack>
    CIntRect Replay(CSelectionSide& selection, const CElementList& elements, Drag drag, Live live,
                    WriteBack writeBack)
    {
        CIntRect rect = selection.GetBounds();
        selection.Clear(false);
        std::map<std::wstring, Record> current;
        for (CElemeBaseAttrModel* element : elements) {
            selection.Add(element, false);
            current[element->GetId()] = live(*element);
        }
        drag(selection);
        CIntRect dragRect;
        selection.EndDrag(dragRect, false);
        rect = UnionRects(dragRect, rect);
        for (CElemeBaseAttrModel* element : elements) {
            const auto record = records_.find(element->GetId());
            if (record != records_.end())
                writeBack(*element, record->second);
        }
        records_ = std::move(current);
        return rect;
    }

    const Record* Find(const std::wstring& id) const
    {
        const auto found = records_.find(id);
        return found == records_.end() ? nullptr : &found->second;
    }
    void ReplaceAll(std::map<std::wstring, Record> records) { records_ = std::move(records); }

private:
    std::map<std::wstring, Record> records_;
};
