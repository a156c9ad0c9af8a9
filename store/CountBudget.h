#pragma once
// Bounds the items that counts stored in one record may ask for. Every item
// a writer puts into a record adds at least one field, so all the counts of a
// sound record, nested ones included, add up to no more than its fields; a
// damaged count cannot make a reader build more items than that.
#include <algorithm>
#include <cstdint>

#include "store/CRecord.h"

class CountBudget {
public:
    explicit CountBudget(const CRecord& record) : left_(record.GetFieldCount()) {}

    // The part of `count` still allowed (0 for a negative count).
    int Take(std::int32_t count)
    {
        const int granted = std::clamp<std::int32_t>(count, 0, left_);
        left_ -= granted;
        return granted;
    }

private:
    int left_;
};
