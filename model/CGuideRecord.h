#pragma once
#include <cstdint>
#include <string>

// What a guide action keeps of one guide line: its position in whole page
// units, its orientation and the name that finds it again.
struct CGuideRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t orientation = 1;
    std::wstring name;
};
