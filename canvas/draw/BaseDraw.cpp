#include "canvas/draw/BaseDraw.h"

#include "model/CFontStyle.h"
#include "model/CTransformStyle.h"
#include "model/helpers/CssHelpers.h"

#include <atomic>
#include <cmath>

BaseDraw::BaseDraw()
{
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
}

BaseDraw::~BaseDraw() = default;

bool BaseDraw::MeasureTextCeil(const std::wstring& text, CFontStyle* font, int size[2], bool useCache)
{
    float measured[2] = {0, 0};
    if (!MeasureText(text, font, measured, useCache))
        return false;
    size[0] = int(std::ceil(measured[0]));
    size[1] = int(std::ceil(measured[1]));
    return true;
}

void BaseDraw::SetStylePen(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int dash)
{
    stylePen_ = std::make_unique<CDrawPen>(alpha, red, green, blue, 1.0f, dash);
    PreparePen(stylePen_.get());
}

void BaseDraw::ApplyStyleTransform(float x, float y, float width, float height, CTransformStyle* transform)
{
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

CTextSize BaseDraw::WrapText(std::vector<CTextLine>& lines, const std::wstring& text, int maxWidth, CFontStyle* font,
    int& lineHeight, int textAlign, bool roundUpLineHeight)
{
    float measured[2] = {0, 0};
    if (!MeasureText(L" ", font, measured, true))
        return {0, 0};
    lineHeight = roundUpLineHeight ? int(std::ceil(measured[1])) : int(measured[1]);
    const float spaceWidth = measured[0];
    const size_t firstLine = lines.size();
    float widest = 0;
    bool wrappedForWidth = false;
    CTextLine line;
    bool haveLine = true;

    auto finish = [&](CTextLine& done) {
        widest = std::max(widest, done.width);
        done.lineHeight = lineHeight;
        done.xOffset = AlignmentOffset(textAlign, maxWidth, done.width);
    };

    for (wchar_t c : text) {
        if (c == L'\t') {
            haveLine = true;
            line.text += L"    ";
            line.width += 4 * spaceWidth;
            continue;
        }
        if (c == L'\r')
            continue;
        const bool lineFeed = c == L'\n';
        float charWidth = 0;
        if (!lineFeed) {
            if (!MeasureText(std::wstring(1, c), font, measured, true))
                return {0, 0};
            charWidth = measured[0];
        }
        haveLine = true;
        if (line.width + charWidth > float(maxWidth) || lineFeed) {
            finish(line);
            line.newline = 1;
            if (!lineFeed)
                wrappedForWidth = true;
            if (text.size() == 1 && !lineFeed) {
                line.text += c;
                line.width += charWidth;
            }
            lines.push_back(std::move(line));
            line = CTextLine{};
            haveLine = false;
            if (text.size() == 1)
                break;
            if (lineFeed)
                continue;
            haveLine = true;
        }
        line.text += c;
        line.width += charWidth;
    }
    if (haveLine) {
        finish(line);
        lines.push_back(std::move(line));
    }
    const int count = int(lines.size() - firstLine);
    const int width = wrappedForWidth ? maxWidth : int(widest) + 1;
    return {width, count * lineHeight};
}
