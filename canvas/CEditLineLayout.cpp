/*
 * Breaks the editor's text into visual lines and keeps them current while the text is edited.
 * WrapFrom does the breaking for both ways in: Layout wraps the whole text, while Update rewraps
 * from the line of the edit until a new line start meets an old one, then keeps the old lines from
 * there on. Configure has to come first, since it supplies the box, the alignment and the
 * character widths.
 */
#include "canvas/CEditLineLayout.h"

#include <algorithm>

void CEditLineLayout::Configure(int boxWidth, bool wrap, int align, int lineHeight, WidthFunction widthOf)
{
    boxWidth_ = boxWidth;
    wrap_ = wrap;
    align_ = align;
    lineHeight_ = lineHeight;
    widthOf_ = std::move(widthOf);
    // Old lines were broken under the old settings; with none left, the next Update does a full
    // Layout.
    lines_.clear();
}

void CEditLineLayout::Layout(const std::wstring& text)
{
    lines_ = Wrap(text);
}

std::vector<CEditLine> CEditLineLayout::Wrap(const std::wstring& text) const
{
    std::vector<CEditLine> lines;
    WrapFrom(text, 0, lines, [](std::size_t) { return false; });
    return lines;
}

int CEditLineLayout::AlignOffset(int width) const
{
    switch (align_) {
    // A line wider than the box gets a negative offset; a width of 50 in a box of 200 gives 75.
    case kAlignCentre: return (boxWidth_ - width) / 2;
    case kAlignRight: return boxWidth_ - width;
    default: return 0;
    }
}

// The start must be the beginning of a line. After each finished line but the last, stop is asked
// with the next line's start; true ends the wrapping there, and npos means the text ran out.
std::size_t CEditLineLayout::WrapFrom(const std::wstring& text, std::size_t start, std::vector<CEditLine>& out,
                                      const std::function<bool(std::size_t)>& stop) const
{
    CEditLine line;
    line.height = lineHeight_;
    line.start = start;
    float width = 0.0f;
    auto finish = [&](std::size_t next, int endsParagraph) {
        line.width = int(width);
        line.endsParagraph = endsParagraph;
        line.xOffset = AlignOffset(line.width);
        out.push_back(std::move(line));
        line = CEditLine();
        line.height = lineHeight_;
        line.start = next;
        width = 0.0f;
    };
    for (std::size_t i = start; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == kParagraphEnd) {
            // The paragraph end is in no line's text but takes up an index, so the next line
            // starts one past it.
            finish(i + 1, 1);
            if (stop(i + 1))
                return i + 1;
            continue;
        }
        const float w = widthOf_ ? widthOf_(c) : 0.0f;
        // Every line keeps at least one character, however narrow the box.
        if (wrap_ && !line.text.empty() && width + w > float(boxWidth_)) {
            finish(i, 0);
            if (stop(i))
                return i;
        }
        line.text += c;
        width += w;
    }
    // Runs even with nothing left over, so empty text, or text ending in a paragraph end, still
    // gets an empty last line.
    finish(text.size(), 0);
    return std::wstring::npos;
}

std::size_t CEditLineLayout::LineAt(std::size_t index) const
{
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                        [](std::size_t value, const CEditLine& line) { return value < line.start; });
    return after == lines_.begin() ? 0 : std::size_t(after - lines_.begin()) - 1;
}

// Expects the text after the edit, while lines_ still describes the text before it.
void CEditLineLayout::Update(const std::wstring& text, std::size_t pos, std::size_t removed, std::size_t inserted)
{
    if (lines_.empty()) {
        Layout(text);
        return;
    }
    // A wrapped line ends where its next character did not fit: when that
    // character changes, the line before may take more.
    std::size_t first = LineAt(pos);
    if (first > 0 && lines_[first - 1].endsParagraph == 0 && pos == lines_[first].start)
        --first;
    // Past the edit the text is the old text shifted: a line starting where
    // an old line did (shifted) is followed by the old lines again.
    const std::size_t oldEditEnd = pos + removed;
    const std::size_t newEditEnd = pos + inserted;
    std::size_t kept = first + 1;
    auto shifted = [&](std::size_t oldStart) { return oldStart - removed + inserted; };
    // With old starts 0, 10, 20, 30 and one character inserted at 12, wrapping resumes at 10. A
    // new start at 31 matches the old 30 shifted by one, so only the lines from 10 and 20 are
    // replaced.
    auto converged = [&](std::size_t next) {
        if (next < newEditEnd)
            return false;
        while (kept < lines_.size() && (lines_[kept].start < oldEditEnd || shifted(lines_[kept].start) < next))
            ++kept;
        return kept < lines_.size() && shifted(lines_[kept].start) == next;
    };
    std::vector<CEditLine> fresh;
    const std::size_t met = WrapFrom(text, lines_[first].start, fresh, converged);
    if (met == std::wstring::npos)
        kept = lines_.size();
    // Must come before the erase, as kept is an index into the old lines.
    for (std::size_t i = kept; i < lines_.size(); ++i)
        lines_[i].start = shifted(lines_[i].start);
    lines_.erase(lines_.begin() + std::ptrdiff_t(first), lines_.begin() + std::ptrdiff_t(kept));
    lines_.insert(lines_.begin() + std::ptrdiff_t(first), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
}
