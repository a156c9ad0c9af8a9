#pragma once
#include <map>
#include <memory>
#include <string>

#include "model/CBaseActions.h"
#include "model/CElementList.h"
#include "model/CGeometryRecords.h"
#include "model/CIntPair.h"
#include "model/CUnitValue.h"

// Undoes a resize by one handle: replays the opposite resize through the
// selection's drag engine without recording, then writes back the exact
// width and height.
class CActionChangeSize : public CBaseActions {
public:
    struct Record {
        CUnitValue width;
        CUnitValue height;
        std::unique_ptr<CIntPair> floatSaved;
    };

    void SetElements(const CElementList& elements, int handle, int dx, int dy, int option);
    void Capture() override {}
    void Swap() override;

private:
    static Record RecordLive(const CElemeBaseAttrModel& element);
    static Record RecordSnapshot(const CElemeBaseAttrModel& element, const CElemeGeometrySnapshot& snapshot);
    static void WriteBack(CElemeBaseAttrModel& element, const Record& record);

    int dx_ = 0;
    int dy_ = 0;
    CElementList elements_;
    int handle_ = 0;
    CGeometryRecords<Record> records_;
    int resizeOption_ = 1;
};
