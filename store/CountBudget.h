#pragma once
// Bounds the items that counts stored in one record may ask for. Every item
// a writer puts into a record adds at least one field, so all the counts of a
// sound record, nested ones included, add up to no more than its fields; a
// damaged count cannot make a reader build more items than that.
#include <algorithm>
#include <cstdint>

#include "store/CRecord.h"
#include "store/RecordDamage.h"

class CountBudget {
public:
    explicit CountBudget(CRecord& record) : record_(record), left_(record.GetFieldCount()) {}

    // The part of `count` still allowed (0 for a negative count). A count
    // cut by the budget is damage of the file.
    int Take(std::int32_t count)
    {
        const int granted = std::clamp<std::int32_t>(count, 0, left_);
        if (granted < count)
            record_.ReportDamage(RecordDamage::CountPastBody);
        left_ -= granted;
        return granted;
    }

private:
    CRecord& record_;
    int left_;
};
