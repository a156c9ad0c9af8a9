#pragma once
#include <string>

// One CSS transition of an element.
struct TransitionRecord {
    std::wstring title;
    std::wstring property;
    float duration = 0.0f;
    std::wstring timing;
    float delay = 0.0f;
};
