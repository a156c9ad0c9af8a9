#include "store/StoredCodes.h"

#include "model/CUnitValue.h"
#include "store/CRecord.h"

#include <algorithm>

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

int BoundCount(std::int32_t count, std::int32_t bytesLeft, int minBytes)
{
    if (count <= 0)
        return 0;
    return std::min<std::int32_t>(count, bytesLeft / minBytes);
}
