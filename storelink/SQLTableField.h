#pragma once
#include <cstdint>
#include <string>

// One column of a table to create.
struct SQLTableField {
    std::wstring name;
    std::int32_t type = 0;  // column type code, see CDataSQL.h
    std::int32_t length = 0;
    std::wstring extra;  // unused, kept empty
    std::int32_t allowNull = 1;
};
