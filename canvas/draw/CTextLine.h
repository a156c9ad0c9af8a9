#pragma once
#include <string>

// One line of wrapped text (BaseDraw::MeasureWrappedText).
struct CTextLine {
    std::wstring text;  // without the blanks it ended with
    int lineHeight = 0;
    float width = 0;  // measured width of the text
    int newline = 0;  // ended by a line feed (or a wrap)
    int xOffset = 0;  // for right or centred alignment
};
