#pragma once
#include <cstdint>
#include <string>

// One ORDER BY item of a query.
struct OrderType {
    std::wstring column;
    std::int32_t direction = 0;  // 0 descending, 1 ascending
};
