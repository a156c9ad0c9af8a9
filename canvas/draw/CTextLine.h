#pragma once
#include <memory>
#include <string>

class CShapedText;

// One line of wrapped text (BaseDraw::MeasureWrappedText).
struct CTextLine {
    std::wstring text;  // without the blanks it ended with
    int lineHeight = 0;
    float width = 0;  // measured width of the text
    int newline = 0;  // ended by a line feed (or a wrap)
    int xOffset = 0;  // for right or centred alignment
    // The line as the back-end last shaped it for drawing, if it keeps
    // shaped text.
    std::shared_ptr<CShapedText> shaped;
};
