/*
 * Holds the styles of an element's events and routes animation requests between this map and the
 * element's own slot. The three animation methods test for onload first; the other lookups go
 * straight to the map by exact key. Setting an animation creates the entry on demand, and removing
 * one drops the entry once it is empty. The two ways of copying differ on a shared name:
 * assignment keeps the state already here, CopyFrom replaces it.
 */
#include "model/animation/CAnimTriggerMap.h"

#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"

namespace {

bool IsOnload(const std::wstring& name)
{
    return IsSameTextNoCase(name, L"onload");
}

}

CAnimTriggerMap& CAnimTriggerMap::operator=(const CAnimTriggerMap& other)
{
    if (this == &other)
        return *this;
    for (const auto& [name, state] : other.events) {
        if (events.contains(name) || !state)
            continue;
        auto copy = std::make_unique<CEventStyle>();
        CopyStateStyle(copy.get(), state.get());
        events.emplace(name, std::move(copy));
    }
    return *this;
}

CEventStyle* CAnimTriggerMap::Find(const std::wstring& name) const
{
    auto found = events.find(name);
    return found == events.end() ? nullptr : found->second.get();
}

CAnimationData* CAnimTriggerMap::GetAnimation(const std::wstring& name, CAnimationData* elementAnimation) const
{
    if (IsOnload(name))
        return elementAnimation;
    CEventStyle* state = Find(name);
    return state ? state->animation.get() : nullptr;
}

int CAnimTriggerMap::SetAnimation(const std::wstring& name, CAnimationData* animation, bool copy)
{
    if (IsOnload(name))
        return 0;
    std::unique_ptr<CEventStyle>& state = events[name];
    if (!state) {
        state = std::make_unique<CEventStyle>();
        state->eventName = name;
    }
    // Without the copy flag the entry takes ownership of the pointer itself, so the caller must
    // not delete it. A null animation clears the one held.
    if (copy && animation)
        state->animation = std::make_unique<CAnimationData>(*animation);
    else
        state->animation.reset(animation);
    return 1;
}

int CAnimTriggerMap::RemoveAnimation(const std::wstring& name)
{
    if (IsOnload(name))
        return 0;
    auto found = events.find(name);
    if (found == events.end())
        return 1;
    found->second->animation.reset();
    if (IsEventStyleEmpty(found->second.get()))
        events.erase(found);
    return 1;
}

void CAnimTriggerMap::Erase(const std::wstring& name)
{
    events.erase(name);
}

void CAnimTriggerMap::Insert(const std::wstring& name, std::unique_ptr<CEventStyle> style)
{
    Erase(name);
    events[name] = std::move(style);
}

void CAnimTriggerMap::CopyFrom(const CAnimTriggerMap& other)
{
    // Insert erases the old entry first, so copying a map onto itself would destroy the states
    // being iterated.
    if (this == &other)
        return;
    for (const auto& [name, state] : other.events) {
        // A null state arrives as an empty style here, while assignment skips it.
        auto copy = std::make_unique<CEventStyle>();
        if (state)
            CopyStateStyle(copy.get(), state.get());
        Insert(name, std::move(copy));
    }
}

void CAnimTriggerMap::ListEvents(std::set<std::wstring>& names, bool withDefaults) const
{
    for (const auto& entry : events)
        names.insert(entry.first);
    if (withDefaults) {
        names.insert(L"onload");
        names.insert(L"onhover");
    }
}
