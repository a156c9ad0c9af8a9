/*
 * Saves and loads an element's calls as a single record, with VisitCalls naming the keys for both
 * directions.
 */
#include "store/FunCallRecordStore.h"

#include <vector>

#include "model/CFunCallRecord.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordFieldReader.h"
#include "store/RecordFieldWriter.h"
#include "store/RecordKeys.h"

namespace {

// The calls under "<i>0" (value) and "<i>1" (kind); their count is one of
// the element's keys.
template <class Fields, class Calls>
void VisitCalls(Fields& fields, std::int32_t count, Calls& calls)
{
    fields.Items(count, calls, [&](int i, auto& call) {
        fields.Text(Key(L"", i, L"0"), call.value);
        fields.Int(Key(L"", i, L"1"), call.kind);
    });
}

}

void WriteFunCallRecord(const CFunCallRecord* calls, CRecordFile& file)
{
    if (!calls || calls->GetCallCount() == 0)
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    // The 0 is no limit on what is written: the list itself tells how many calls there are.
    VisitCalls(fields, 0, calls->calls);
    record.Commit();
}

void ReadFunCallRecord(std::unique_ptr<CFunCallRecord>& slot, CRecordFile& file, int count)
{
    if (count < 1 || !file.ExpectRecord())
        return;
    // Made only once a record is known to follow, so on an early return the slot keeps what it
    // held.
    slot = std::make_unique<CFunCallRecord>();
    CRecord record(file);
    RecordFieldReader fields(record);
    std::vector<CFunCallRecord::Call> calls;
    VisitCalls(fields, count, calls);
    // Calls go in through Add one by one, in the order of the record.
    for (const CFunCallRecord::Call& call : calls)
        slot->Add(call.kind, call.value);
    record.Commit();
}
