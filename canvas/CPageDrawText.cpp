// The text layout of a draw object, which the layout engine also measures
// automatic sizes with.
#include "canvas/CPageDraw.h"

#include <algorithm>

#include "canvas/draw/BaseDraw.h"
#include "shell/CTAVROSoftApp.h"

namespace {

// The page-unit lead of the font's line-height setting above each line.
float LineHeightLead(const CFontStyle& font, float lineHeight)
{
    const CUnitValue& setting = font.lineHeight;
    switch (setting.unit) {
    case UnitCode::Px:
    case UnitCode::Number:
        return (setting.value - lineHeight) / 2.0f;
    case UnitCode::Percent:
        // Half the difference above and half below each line, as for px: a
        // line-height under 50% would otherwise give a negative block.
        return (lineHeight * setting.value / 100.0f - lineHeight) / 2.0f;
    default:
        return 0.0f;
    }
}

}

void CPageDraw::SetDraw(BaseDraw* drawing)
{
    draw = drawing;
    pixelOffset = drawing ? drawing->GetPixelOffset() : 0.0f;
}

void CPageDraw::LayoutText(int maxWidth, bool drawText)
{
    if (editing != 0 || autoText == 0 || text.empty() || TheApp().IsBuildRunning() || !draw)
        return;
    fontKeySize = font.size;
    fontKeyFace = font.family;
    float available = GetScreenWidth() - borderInsets[2] - borderInsets[0];
    if (padding && padding->right.pixel > 0.0f)
        available -= padding->right.pixel * zoom;
    if (lines.empty()) {
        // Characters are measured at scale 1, so the box is wrapped at its
        // page-unit width whatever the zoom.
        const int wrapWidth = maxWidth > 0 ? maxWidth : static_cast<int>(available / zoom);
        const std::wstring key = std::to_wstring(font.size) + font.family;
        int measuredLineHeight = 0;
        const CTextSize size =
            draw->MeasureWrappedText(lines, text, key, wrapWidth, &font, measuredLineHeight, font.alignment);
        lineHeight = static_cast<float>(measuredLineHeight);
        contentWidth = static_cast<float>(std::min(wrapWidth, size.width));
        alignedAtZoom = 1.0f;
    }
    if (!drawText)
        alignedAtZoom = 0.0f;
}

float CPageDraw::GetTextBlockHeight() const
{
    if (lines.empty())
        return 0.0f;
    const int lead = static_cast<int>(static_cast<float>(static_cast<int>(LineHeightLead(font, lineHeight))) * zoom);
    float height = static_cast<float>(static_cast<int>((2.0f * static_cast<float>(lead) + lineHeight)
        * static_cast<float>(lines.size())));
    if (lead == 0 && draw)
        height += static_cast<float>(draw->GetTextHeightPadding());
    return std::max(0.0f, height);
}
