#pragma once
#include <cstdint>
#include <string>

// One parameter of a server event's main function. The integers are set by
// whoever fills the record.
struct EventParamRecord {
    std::wstring name;
    std::int32_t source = 0;
    std::wstring defaultValue;
    std::int32_t type = 0;  // 0 number, 1 string, 2 date, 3 decimal
    std::wstring pattern;
    std::int32_t required = 0;
};
