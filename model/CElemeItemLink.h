#pragma once
#include <cstdint>
#include <string>

// The item link saved with an element ("isc", "iscp", "isct", "iscid").
struct CElemeItemLink {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::wstring text;
};
