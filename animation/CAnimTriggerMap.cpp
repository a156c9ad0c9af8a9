/*
 * Merges another map's event styles into this one, skipping null states; each copy is a new object
 * because the map owns its values.
 */
#include "animation/CAnimTriggerMap.h"

#include "model/helpers/StyleCopy.h"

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
