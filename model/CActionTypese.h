#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CBaseActions.h"
#include "model/CBoxSides.h"
#include "model/CGeometryRecords.h"
#include "model/CIntPair.h"

// Undoes an alignment, an equal spacing or a same-size arrangement: each
// element moved by its own offset, replayed one by one through the
// selection's drag engine.
class CActionTypese : public CBaseActions {
public:
    struct Entry {
        CElemeBaseAttrModel* element = nullptr;
        int dx = 0;
        int dy = 0;
    };
    struct Record {
        CBoxSides margins;
        std::unique_ptr<CIntPair> floatSaved;
    };

    // Copies the entries and takes each element's margins from its geometry
    // snapshot (the live ones when it has none), deleting the snapshot.
    void SetEntries(const std::vector<Entry>& entries);
    void Capture() override {}
    void Swap() override;

private:
    static Record RecordLive(const CElemeBaseAttrModel& element);
    static Record RecordSnapshot(const CElemeBaseAttrModel& element, const CElemeGeometrySnapshot& snapshot);

    std::vector<Entry> entries_;
    CGeometryRecords<Record> records_;
};
