#pragma once
// FreeType and HarfBuzz map each face's file whole, and every page a face
// has read stays counted against the program for as long as the face is
// open, which is for good. After a burst of text work the pages of the
// read-only font mappings are handed back: they stay in the kernel's page
// cache and are mapped again at the next touch, with the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gfx {

class MappedFontPages {
public:
    struct Range {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
    };

    // The read-only private mappings of font files among the lines of a
    // process's memory map (as /proc/<pid>/maps words them).
    static std::vector<Range> FontMappings(std::string_view maps);
    // Hands back the pages of this process's font mappings; the bytes of
    // mappings given back. Call it on the UI thread, where the canvas opens
    // and closes its own faces.
    static std::size_t Release();
};

}
