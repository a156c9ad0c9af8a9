#pragma once
#include <cstdint>
#include <string>

// A component named in an element's tag-component list.
struct TagComponentRef {
    std::wstring name;
    std::int32_t type = 0;
};
