#pragma once
#include <cstdint>
#include <string>

// One column added to or dropped from an existing table.
struct DBChangeField {
    static constexpr std::int32_t Drop = 0;
    static constexpr std::int32_t Add = 1;

    std::wstring name;
    std::int32_t action = Add;
    std::int32_t type = 0;  // set when adding
    std::int32_t length = 0;
};
