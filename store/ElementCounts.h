#pragma once
// What an element's record announces: presence flags and sizes of the parts
// stored beside it or in the records that follow it.
#include <cstdint>

struct ElementCounts {
    std::int32_t styleTable = 0;
    std::int32_t font = 0;
    std::int32_t dataBinding = 0;
    std::int32_t itemLink = 0;
    std::int32_t eventStates = 0;
    std::int32_t calls = 0;
    std::int32_t children = 0;
    std::int32_t dataValues = 0;
    std::int32_t jsEvents = 0;
    std::int32_t tagComponents = 0;
    std::int32_t transitions = 0;
    std::int32_t noAnimation = 1;
    std::int32_t eventProperties = 0;
    std::int32_t envMap = 0;
};
