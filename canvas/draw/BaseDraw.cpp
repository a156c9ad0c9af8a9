/*
 * Holds the text and pen work that back-ends share: whole-pixel sizes, the design outline pen,
 * transform origins and line wrapping. Measuring and drawing go through the virtual operations a
 * back-end fills in. WrapText takes the line height from MeasureLineHeight, splits the text at
 * line feeds, walks the break opportunities of each paragraph and appends a CTextLine for each
 * finished line. A failed measurement removes the lines it appended and gives an empty size.
 */
#include "canvas/draw/BaseDraw.h"

#include "canvas/draw/LineBreakRules.h"

#include "model/CFontStyle.h"
#include "model/CTransformStyle.h"
#include "model/helpers/CssHelpers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

BaseDraw::BaseDraw()
{
    // The counter is atomic so that back-ends made on different threads still get different
    // serials; the first one gets 1.
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
}

BaseDraw::~BaseDraw() = default;

bool BaseDraw::MeasureTextCeil(const std::wstring& text, CFontStyle* font, int size[2], bool useCache)
{
    float measured[2] = {0, 0};
    // On failure size keeps what the caller had in it. Rounding up keeps the text inside the
    // result: 40.2 becomes 41.
    if (!MeasureText(text, font, measured, useCache))
        return false;
    size[0] = int(std::ceil(measured[0]));
    size[1] = int(std::ceil(measured[1]));
    return true;
}

void BaseDraw::SetStylePen(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int dash)
{
    // The old pen is destroyed here, so a pointer taken earlier from GetStylePen must not be kept
    // across this call.
    stylePen_ = std::make_unique<CDrawPen>(alpha, red, green, blue, 1.0f, dash);
    PreparePen(stylePen_.get());
}

void BaseDraw::ApplyStyleTransform(float x, float y, float width, float height, CTransformStyle* transform)
{
    // A null transform leaves the current one in force; it does not reset it.
    if (!transform)
        return;
    float offsetX = ResolvePositionOffset(transform->origin.x, width);
    float offsetY = ResolvePositionOffset(transform->origin.y, height);
    SetElementTransform(x, y, offsetX, offsetY, transform);
}

namespace {

int AlignmentOffset(int textAlign, int maxWidth, float lineWidth)
{
    if (textAlign == TextAlign::Right)
        return int(float(maxWidth) - lineWidth);
    if (textAlign == TextAlign::Center)
        return int((float(maxWidth) - lineWidth) / 2);
    return 0;
}

}

bool BaseDraw::MeasureLineHeight(CFontStyle* font, int& lineHeight)
{
    float measured[2] = {0, 0};
    if (!MeasureText(L" ", font, measured, true))
        return false;
    lineHeight = int(measured[1]);
    return true;
}

CTextSize BaseDraw::WrapText(std::vector<CTextLine>& lines, const std::wstring& text, int maxWidth, CFontStyle* font,
    int& lineHeight, int textAlign)
{
    float measured[2] = {0, 0};
    if (!MeasureLineHeight(font, lineHeight))
        return {0, 0};
    const float limit = float(maxWidth);
    const size_t firstLine = lines.size();
    float widest = 0;
    bool wrappedForWidth = false;
    bool failed = false;

    // A candidate line is measured whole, as a browser shapes it: blanks and
    // kerning count as they are drawn. Single words go through the cache.
    auto widthOf = [&](std::wstring_view part) {
        if (part.empty())
            return 0.0f;
        const bool word = std::none_of(part.begin(), part.end(), IsBreakBlank);
        if (!MeasureText(std::wstring(part), font, measured, word))
            failed = true;
        // After a failure this may be an old width; that does no harm because failed discards the
        // lines at the end.
        return measured[0];
    };
    auto trimmedEnd = [](std::wstring_view part) {
        size_t end = part.size();
        while (end > 0 && IsBreakBlank(part[end - 1]))
            --end;
        return end;
    };
    auto emit = [&](std::wstring_view part, int newline) {
        CTextLine line;
        // Trailing blanks go before the width is taken, so they do not shift centred or
        // right-aligned text.
        line.text = part.substr(0, trimmedEnd(part));
        line.width = widthOf(line.text);
        widest = std::max(widest, line.width);
        line.lineHeight = lineHeight;
        line.xOffset = AlignmentOffset(textAlign, maxWidth, line.width);
        line.newline = newline;
        lines.push_back(std::move(line));
    };

    // A tab stands for four blanks, as the canvas has always drawn it.
    std::wstring expanded;
    for (wchar_t c : text) {
        if (c == L'\t')
            expanded += L"    ";
        else if (c != L'\r')
            expanded += c;
    }
    size_t paragraphStart = 0;
    while (!failed) {
        const size_t feed = expanded.find(L'\n', paragraphStart);
        const bool lastParagraph = feed == std::wstring::npos;
        const std::wstring_view paragraph =
            std::wstring_view(expanded).substr(paragraphStart, lastParagraph ? std::wstring::npos : feed - paragraphStart);
        // A closing line feed adds no empty line: "a\n" gives one line. Empty text still gets one,
        // as nothing has been appended yet.
        if (lastParagraph && paragraph.empty() && lines.size() > firstLine)
            break;
        std::vector<size_t> ends = FindBreakOpportunities(paragraph);
        ends.push_back(paragraph.size());
        size_t lineStart = 0;
        size_t segmentStart = 0;
        for (size_t segmentEnd : ends) {
            const size_t contentEnd = segmentStart + trimmedEnd(paragraph.substr(segmentStart, segmentEnd - segmentStart));
            // The blanks that end a line hang past its edge, as in a browser.
            if (segmentStart > lineStart && widthOf(paragraph.substr(lineStart, contentEnd - lineStart)) > limit) {
                // The segment that did not fit becomes the start of the next line, so the check
                // below then tests it alone.
                emit(paragraph.substr(lineStart, segmentStart - lineStart), 1);
                wrappedForWidth = true;
                lineStart = segmentStart;
            }
            if (segmentStart == lineStart && widthOf(paragraph.substr(segmentStart, contentEnd - segmentStart)) > limit) {
                // A word longer than the line breaks where the line is full,
                // at least one character a line.
                wrappedForWidth = true;
                size_t at = segmentStart;
                while (at < contentEnd) {
                    // Starting one past at guarantees progress even when a single character is too
                    // wide. With 20-wide characters and a limit of 50, five characters give lines
                    // of two and two; the last one stays open for following text.
                    size_t end = at + 1;
                    while (end < contentEnd && widthOf(paragraph.substr(at, end + 1 - at)) <= limit)
                        ++end;
                    if (end == contentEnd)
                        break;
                    emit(paragraph.substr(at, end - at), 1);
                    at = end;
                }
                lineStart = at;
            }
            segmentStart = segmentEnd;
        }
        emit(paragraph.substr(lineStart), lastParagraph ? 0 : 1);
        if (lastParagraph)
            break;
        paragraphStart = feed + 1;
    }
    if (failed) {
        // Lines the caller already had before this call are kept.
        lines.resize(firstLine);
        return {0, 0};
    }
    const int count = int(lines.size() - firstLine);
    // Wrapped text claims the full maxWidth; otherwise the widest line is cut to an integer plus
    // one, so 37.4 gives 38.
    const int width = wrappedForWidth ? maxWidth : int(widest) + 1;
    return {width, count * lineHeight};
}
