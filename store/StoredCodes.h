#pragma once
// Readers' guards for values that come from files: codes that index tables
// or pick a branch are brought back into their range, so a damaged file
// cannot carry an impossible state into the model.
#include <cstdint>
#include <string_view>

class CRecord;
class CRecordFile;
class CUnitValue;

// Reads a length; a unit code outside the known codes loads as unset.
void ReadLength(CRecord& record, std::wstring_view key, CUnitValue& target);

// `value` when it lies in [low, high], else `fallback`.
std::int32_t ClampCode(std::int32_t value, std::int32_t low, std::int32_t high, std::int32_t fallback);

// A count of records read from a file is never more than the records the
// bytes left in it could hold (0 for a negative count); a count cut by that
// bound is damage of the file.
int BoundRecordCount(std::int32_t count, CRecordFile& file);

// The int stored under the key, 0 when it is missing or of another type.
std::int32_t IntOrZero(CRecord& record, std::wstring_view key);
