#pragma once
// One line of the font viewer: the property, its value, and whether it is
// set on the element or page itself ("本身") or inherited ("继承").
#include <string>

struct FontViewRow {
    std::wstring name;
    std::wstring value;
    std::wstring own;
    std::wstring inherited;

    bool operator==(const FontViewRow&) const = default;
};
