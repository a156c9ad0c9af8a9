#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Where an event came from (also the event lists' filter).
struct EventOrigin {
    static constexpr std::int32_t Designer = 1;
    static constexpr std::int32_t Imported = 2;
    static constexpr std::int32_t Component = 3;
};

// One JavaScript event: a library event of the project, or a handler
// attached to a page or an element (then `name` is the DOM event name).
struct ScriptEventRecord {
    std::int32_t origin = EventOrigin::Designer;
    std::wstring identifier;
    std::wstring name;
    std::wstring functionName;
    std::wstring script;
    std::wstring globalScript;
    std::wstring extraText;
    std::vector<std::wstring> stylesheets;
    std::vector<std::wstring> scripts;
    std::map<std::wstring, std::wstring> workingMap;  // not stored
    std::wstring description;
    float version = 1.0f;
    std::wstring time;
    std::wstring author;
    std::vector<std::wstring> images;
};
