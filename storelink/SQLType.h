#pragma once
#include <cstdint>

// The SQL dialect of a database connection.
struct SQLType {
    static constexpr std::int32_t SqlServer = 0;
    static constexpr std::int32_t MySql = 1;
};
