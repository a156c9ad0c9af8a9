#pragma once
// The visual lines of the in-place editor's text: per-character wrapping at
// the box width, every line keeping at least one character. After an edit
// only the lines from the edit on are wrapped again, until a line starts
// where an old one did; the rest is kept, so a keystroke costs a line or
// two, not the whole text.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "canvas/CEditLine.h"

class CEditLineLayout {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;
    static constexpr wchar_t kParagraphEnd = L'\n';

    using WidthFunction = std::function<float(wchar_t)>;

    // wrap false: lines end only at paragraph ends.
    void Configure(int boxWidth, bool wrap, int align, int lineHeight, WidthFunction widthOf);
    // Lays the whole text out again.
    void Layout(const std::wstring& text);
    // After the characters [pos, pos + removed) of the old text became the
    // inserted ones: text is the new text.
    void Update(const std::wstring& text, std::size_t pos, std::size_t removed, std::size_t inserted);
    // The lines a full layout gives for the text; the kept lines stay.
    std::vector<CEditLine> Wrap(const std::wstring& text) const;
    void Clear() { lines_.clear(); }

    const std::vector<CEditLine>& GetLines() const { return lines_; }
    // The line that shows the text index: the last line starting at or
    // before it (at a wrap, the start of the next line).
    std::size_t LineAt(std::size_t index) const;

private:
    // Appends the lines of the text from start on to out. Before each line
    // break stop(next line start) is asked; true ends the walk there and
    // returns that start. At the end of the text: npos.
    std::size_t WrapFrom(const std::wstring& text, std::size_t start, std::vector<CEditLine>& out,
                         const std::function<bool(std::size_t)>& stop) const;
    int AlignOffset(int width) const;

    int boxWidth_ = 0;
    bool wrap_ = true;
    int align_ = kAlignLeft;
    int lineHeight_ = 0;
    WidthFunction widthOf_;
    std::vector<CEditLine> lines_;
};
