#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "model/animation/CEventStyle.h"

// An element's event-state styles by event name, in plain text order. The
// map owns its event styles; the store iterates and fills `events` directly.
// The animation of "onload" lives in the element's own animation slot, so
// every operation that takes a name treats "onload" (any case, blanks
// around it) as that slot; lookups in the map itself are exact.
class CAnimTriggerMap {
public:
    std::map<std::wstring, std::unique_ptr<CEventStyle>> events;

    CAnimTriggerMap() = default;
    CAnimTriggerMap(const CAnimTriggerMap&) = delete;
    // Adds a copy of every state of `other` whose event name this map does
    // not have yet; states already here stay as they are.
    CAnimTriggerMap& operator=(const CAnimTriggerMap& other);

    CEventStyle* Find(const std::wstring& name) const;
    // For "onload" the element's own animation passed in.
    CAnimationData* GetAnimation(const std::wstring& name, CAnimationData* elementAnimation) const;
    // 0 for "onload" (the caller stores it in the element's slot), else 1:
    // the entry (made when missing) takes a copy of the animation when asked,
    // else the animation itself.
    int SetAnimation(const std::wstring& name, CAnimationData* animation, bool copy);
    // 0 for "onload"; else 1, dropping an entry left empty.
    int RemoveAnimation(const std::wstring& name);
    void Erase(const std::wstring& name);
    void Insert(const std::wstring& name, std::unique_ptr<CEventStyle> style);
    // A deep copy of every state of `other`, replacing states of the same
    // name.
    void CopyFrom(const CAnimTriggerMap& other);
    // Adds every event name; with the defaults also "onload" and "onhover".
    void ListEvents(std::set<std::wstring>& names, bool withDefaults) const;
};
