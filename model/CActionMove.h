#pragma once
#include <map>
#include <memory>
#include <string>

#include "model/CBaseActions.h"
#include "model/CBoxSides.h"
#include "model/CElementList.h"
#include "model/CGeometryRecords.h"
#include "model/CIntPair.h"
#include "model/CUnitValue.h"

// Undoes a drag of the selection: replays the opposite move through the
// selection's drag engine without recording, then writes back the exact
// lengths each element had.
class CActionMove : public CBaseActions {
public:
    struct Record {
        CBoxSides sides;  // position sides when positioned, else margins
        CUnitValue height;
        CUnitValue width;
        std::unique_ptr<CIntPair> floatSaved;
    };

    // Takes each element's lengths from its geometry snapshot (the live
    // values when it has none) and deletes the snapshot.
    void SetElements(const CElementList& elements, int dx, int dy, int snapshotFlag);
    void Capture() override {}
    void Swap() override;

private:
    static Record RecordLive(const CElemeBaseAttrModel& element);
    static Record RecordSnapshot(const CElemeBaseAttrModel& element, const CElemeGeometrySnapshot& snapshot);
    static void WriteBack(CElemeBaseAttrModel& element, const Record& record);

    int dx_ = 0;
    int dy_ = 0;
    CElementList elements_;
    CGeometryRecords<Record> records_;
    // Whether the recorded drag applied to style; a replay always does.
    int snapshotFlag_ = 0;
};
