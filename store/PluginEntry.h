#pragma once
#include <cstdint>
#include <string>

// One installed template component in the per-user plug-in list.
struct PluginEntry {
    std::wstring fileName;  // the component's ".tqel" page in its folder
    std::wstring title;
    std::wstring key;  // also the name of its folder under "plugins"
    std::wstring path;  // "plugins\<key>\<file name>", relative to the data folder
    float version = 0;
    std::wstring description;
    std::int32_t projectKind = 0;
    std::wstring author;

    bool operator==(const PluginEntry&) const = default;
};
