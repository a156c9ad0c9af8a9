#pragma once
// Readers' guards for values that come from files: codes that index tables
// or pick a branch are brought back into their range, so a damaged file
// cannot carry an impossible state into the model.
#include <cstdint>
#include <string_view>

#include "model/CUnitValue.h"
#include "store/CRecord.h"

class CRecordFile;

// Reads a length; a unit code outside the known codes loads as unset.
// Inline, as the record's getters are, so that a literal key is matched as
// constants.
inline void ReadLength(CRecord& record, std::wstring_view key, CUnitValue& target)
{
    record.GetUnitValue(key, &target);
    if (target.unit < UnitCode::Unset || target.unit > UnitCode::Min)
        target = CUnitValue{};
}

// `value` when it lies in [low, high], else `fallback`.
std::int32_t ClampCode(std::int32_t value, std::int32_t low, std::int32_t high, std::int32_t fallback);

// A count of records read from a file is never more than the records the
// bytes left in it could hold (0 for a negative count); a count cut by that
// bound is damage of the file.
int BoundRecordCount(std::int32_t count, CRecordFile& file);

// The int stored under the key, 0 when it is missing or of another type.
inline std::int32_t IntOrZero(CRecord& record, std::wstring_view key)
{
    std::int32_t value = 0;
    record.GetInt(key, value);
    return value;
}
