#pragma once
#include <cstdint>
#include <string>

// The font inputs an element's text was last painted with; when one of them
// changes the text has to be measured again.
struct CPaintedFont {
    std::int32_t size = -1;
    std::wstring family;
    float lineHeight = 0.0f;

    bool operator==(const CPaintedFont&) const = default;
};
