#pragma once
#include <cstdint>
#include <string>

// One named value of an element or a server event.
struct NamedValue {
    std::wstring name;
    std::wstring value;
    std::int32_t type = 0;
};
