/*
 * Plain value data for a table's field list; two columns are equal only when every member, texts
 * included, matches.
 */
#pragma once
#include <cstdint>
#include <string>

// One column of a project table.
struct CDataFieldInfo {
    std::wstring name;
    std::wstring alias;
    std::int32_t type = 100;
    std::int32_t length = 0;
    std::int32_t nullAllowed = 1;
    std::wstring pattern;
    std::wstring tip;
    std::wstring errorText;
    std::int32_t editable = 1;

    bool operator==(const CDataFieldInfo&) const = default;
};
