// Reads arbitrary bytes as a process's memory map: no input may crash the
// reader, every range it finds must be a non-empty one, and it can never
// find more mappings than the text has lines.
#include "platform/gfx/MappedFontPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view maps(reinterpret_cast<const char*>(data), size);
    const auto found = gfx::MappedFontPages::FontMappings(maps);
    for (const gfx::MappedFontPages::Range& range : found)
        if (range.start >= range.end)
            std::abort();
    if (found.size() > std::size_t(std::count(maps.begin(), maps.end(), '\n')) + 1)
        std::abort();
    return 0;
}
