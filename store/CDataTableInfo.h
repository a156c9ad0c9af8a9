#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "store/CDataFieldInfo.h"

// Where a table definition came from.
struct TableOrigin {
    static constexpr std::int32_t Project = 1;
    static constexpr std::int32_t Imported = 3;
};

// One database table of the project; the project keeps them by name.
struct CDataTableInfo {
    std::wstring guid;
    std::wstring name;
    std::wstring alias;
    std::wstring adminFields;  // field names joined with "|"
    std::int32_t script = 1;
    std::int32_t category = 0;
    std::vector<CDataFieldInfo> fields;
    std::wstring signature;
    std::set<std::wstring> users;
    std::int32_t origin = TableOrigin::Project;

    bool operator==(const CDataTableInfo&) const = default;
};
