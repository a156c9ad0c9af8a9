#include "store/StoredCodes.h"

#include "model/CUnitValue.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"

#include <algorithm>

namespace {

// Every record takes at least its 4 length bytes.
constexpr int kMinRecordBytes = 4;

}

void ReadLength(CRecord& record, std::wstring_view key, CUnitValue& target)
{
    record.GetUnitValue(key, &target);
    if (target.unit < UnitCode::Unset || target.unit > UnitCode::Min)
        target = CUnitValue{};
}

std::int32_t ClampCode(std::int32_t value, std::int32_t low, std::int32_t high, std::int32_t fallback)
{
    return value < low || value > high ? fallback : value;
}

int BoundRecordCount(std::int32_t count, CRecordFile& file)
{
    if (count <= 0)
        return 0;
    const std::int32_t bound = file.GetUnreadBytes() / kMinRecordBytes;
    if (count <= bound)
        return count;
    file.ReportDamage(RecordDamage::CountPastBody);
    return 0;
}

std::int32_t IntOrZero(CRecord& record, std::wstring_view key)
{
    std::int32_t value = 0;
    record.GetInt(key, value);
    return value;
}
