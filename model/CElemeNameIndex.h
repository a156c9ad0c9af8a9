#pragma once
#include <map>
#include <string>

// Counts of the class names and tag names of an element's children.
struct CElemeNameIndex {
    std::map<std::wstring, int> classNames;
    std::map<std::wstring, int> tagNames;
    int valid = 1;
};
