#pragma once
// What a page file's header announces: the sizes and presence flags of the
// records that follow it, and the page's serial counter.
#include <cstdint>

struct PageHeaderCounts {
    std::int32_t referencedFiles = 0;
    std::int32_t font = 0;
    std::int32_t style = 0;
    std::int32_t cidC = 0;
    std::int32_t elements = 0;
    std::int32_t rows = 0;
    std::int32_t masterContents = 0;
    std::int32_t dataLists = 0;
    std::int32_t scriptEvent = 0;
    std::int32_t eventProperties1 = 0;
    std::int32_t jsEvents = 0;
    std::int32_t eventProperties2 = 0;
    std::int32_t pageFonts = 0;
    std::int32_t pageStyles = 0;
    std::int32_t guides = 0;
};
