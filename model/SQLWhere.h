#pragma once
#include <cstdint>
#include <string>

// Where the compared value of a condition comes from.
struct WhereSource {
    static constexpr std::int32_t None = 0;  // the literal value
    static constexpr std::int32_t Form = 1;
    static constexpr std::int32_t QueryString = 2;
    static constexpr std::int32_t Session = 3;
    static constexpr std::int32_t Cookies = 4;
};

// Comparison codes of a condition.
struct WhereOperator {
    static constexpr std::int32_t Equal = 0;
    static constexpr std::int32_t Greater = 1;
    static constexpr std::int32_t Less = 2;
    static constexpr std::int32_t GreaterOrEqual = 3;
    static constexpr std::int32_t LessOrEqual = 4;
    static constexpr std::int32_t NotEqual = 5;
    static constexpr std::int32_t Like = 6;
    static constexpr std::int32_t IsNull = 7;
    static constexpr std::int32_t IsNotNull = 8;
};

// One WHERE condition of a query.
struct SQLWhere {
    std::wstring column;
    std::int32_t source = WhereSource::None;
    std::int32_t op = WhereOperator::Equal;
    std::wstring value;  // the literal, or the name looked up in the source
    std::wstring defaultValue;
    std::int32_t columnType = 0;
    std::wstring parameterName;
};
