#pragma once
#include <string>

// One visual line of the in-place editor: where it starts in the edited
// text, its characters, whether a paragraph end follows, and its geometry in
// zoomed pixels.
struct CEditLine {
    int endsParagraph = 0;
    std::size_t start = 0;
    std::wstring text;
    int height = 0;
    int width = 0;
    int xOffset = 0;

    bool operator==(const CEditLine&) const = default;
};
