#pragma once
// What the project file's first record announces: sizes and presence flags
// of the lists stored in it and of the records that follow it.
#include <cstdint>

struct ProjectCounts {
    std::int32_t bodyStyle = 0;
    std::int32_t referencedFiles = 0;
    std::int32_t tables = 0;
    std::int32_t detailPages = 0;
    std::int32_t dataLists = 0;
    std::int32_t jsEvents = 0;
    std::int32_t publicFonts = 0;
    std::int32_t publicStyles = 0;
    std::int32_t lastOpenPages = 0;
    std::int32_t serverEvents = 0;
    std::int32_t templates = 0;
};
