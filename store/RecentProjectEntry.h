#pragma once
#include <cstdint>
#include <string>

// One row of the recent-projects list: just what the start page shows and
// needs to open the project again.
struct RecentProjectEntry {
    std::wstring title;
    std::wstring name;
    std::wstring folder;
    std::wstring projectFileName;
    std::int32_t kind = 0;
    std::int64_t lastOpened = 0;  // seconds since 1970

    bool operator==(const RecentProjectEntry&) const = default;
};
