#pragma once
#include <string>
#include <vector>

#include "model/NamedValue.h"

// A server event attached to a page or an element, with the values it
// passes.
struct EventPropertyRecord {
    std::wstring identifier;
    std::wstring name;
    std::wstring title;
    std::vector<NamedValue> values;
};
