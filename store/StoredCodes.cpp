/*
 * Range checks for codes and record counts read from a file.
 */
#include "store/StoredCodes.h"

#include "store/CRecordFile.h"

#include <algorithm>

namespace {

// Every record takes at least its 4 length bytes.
constexpr int kMinRecordBytes = 4;

}

// An outside value becomes the fallback, not the nearest bound: value 7 in 0..2 with fallback 0
// gives 0.
std::int32_t ClampCode(std::int32_t value, std::int32_t low, std::int32_t high, std::int32_t fallback)
{
    return value < low || value > high ? fallback : value;
}

int BoundRecordCount(std::int32_t count, CRecordFile& file)
{
    if (count <= 0)
        return 0;
    // With 10 unread bytes the bound is 2; a count of 3 is reported as damage and gives 0, not 2.
    const std::int32_t bound = file.GetUnreadBytes() / kMinRecordBytes;
    if (count <= bound)
        return count;
    file.ReportDamage(RecordDamage::CountPastBody);
    return 0;
}

