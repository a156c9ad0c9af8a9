#pragma once
#include <map>
#include <memory>
#include <string>

#include "animation/CEventStyle.h"

// An element's event-state styles by event name, in plain text order. The
// map owns its event styles; the store iterates and fills `events` directly.
class CAnimTriggerMap {
public:
    std::map<std::wstring, std::unique_ptr<CEventStyle>> events;

    CAnimTriggerMap() = default;
    CAnimTriggerMap(const CAnimTriggerMap&) = delete;
    // Adds a copy of every state of `other` whose event name this map does
    // not have yet; states already here stay as they are.
    CAnimTriggerMap& operator=(const CAnimTriggerMap& other);
};
