#include "store/FunCallRecordStore.h"

#include "generate/CFunCallRecord.h"
#include "store/CountBudget.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordKeys.h"

void WriteFunCallRecord(const CFunCallRecord* calls, CRecordFile& file)
{
    if (!calls || calls->GetCallCount() == 0)
        return;
    CRecord record(file);
    for (size_t i = 0; i < calls->calls.size(); ++i)
        record.SetString(Key(L"", int(i), L"0"), calls->calls[i].value)
            .SetInt(Key(L"", int(i), L"1"), calls->calls[i].kind);
    record.Commit();
}

void ReadFunCallRecord(std::unique_ptr<CFunCallRecord>& slot, CRecordFile& file, int count)
{
    if (count < 1)
        return;
    slot = std::make_unique<CFunCallRecord>();
    CRecord record(file);
    count = CountBudget(record).Take(count);
    for (int i = 0; i < count; ++i) {
        std::wstring text;
        int32_t kind = 0;
        record.GetString(Key(L"", i, L"0"), text).GetInt(Key(L"", i, L"1"), kind);
        slot->Add(kind, text);
    }
    record.Commit();
}
