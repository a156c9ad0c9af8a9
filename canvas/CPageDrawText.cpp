// The text layout of a draw object, which the layout engine also measures
// automatic sizes with.
#include "canvas/CPageDraw.h"

#include <algorithm>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CDrawBrush.h"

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

bool CPageDraw::InBuildRun() const
{
    return pageView ? pageView->buildRun != 0 : CanvasServices().IsBuildRunning();
}

void CPageDraw::SetDraw(BaseDraw* drawing)
{
    draw = drawing;
    pixelOffset = drawing ? drawing->GetPixelOffset() : 0.0f;
}

void CPageDraw::LayoutText(int maxWidth, bool drawText)
{
    if (editing != 0 || autoText == 0 || text.empty() || InBuildRun() || !draw)
        return;
    fontKeySize = font.size;
    fontKeyFace = font.family;
    // Border insets are page units, taken off the window sizes as they are.
    float tx = static_cast<float>(static_cast<int>(x + borderInsets[0]));
    float ty = static_cast<float>(static_cast<int>(y + borderInsets[1]));
    float available = static_cast<float>(static_cast<int>(GetScreenWidth() - borderInsets[2] - borderInsets[0]));
    tx = static_cast<float>(static_cast<int>(ToScreenX(tx)));
    ty = static_cast<float>(static_cast<int>(ToScreenY(ty)));
    if (padding) {
        if (padding->left.pixel > 0.0f)
            tx = static_cast<float>(static_cast<int>(tx + padding->left.pixel * zoom));
        if (padding->right.pixel > 0.0f)
            available = static_cast<float>(static_cast<int>(available - padding->right.pixel * zoom));
        if (padding->top.pixel > 0.0f)
            ty = static_cast<float>(static_cast<int>(ty + padding->top.pixel * zoom));
    }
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
    if (!drawText) {
        alignedAtZoom = 0.0f;
        return;
    }
    DrawLines(tx, ty, available);
    alignedAtZoom = zoom;
}

void CPageDraw::DrawLines(float tx, float ty, float available)
{
    CDrawBrush brush;
    brush.SetColor(MakeColor(font.color));
    draw->PrepareBrush(&brush);
    float lead = 0.0f;
    if (innerHeight > 0.0f) {
        lead = (innerHeight - lineHeight * zoom) / 2.0f;
    } else {
        const float pageLead = LineHeightLead(font, lineHeight);
        textOffset = static_cast<int>(pageLead);
        lead = pageLead * zoom;
    }
    const float innerBottom = GetScreenBottom() - borderInsets[3] * zoom;
    float lineTop = ty;
    float gap = 0.0f;
    for (CTextLine& line : lines) {
        lineTop = static_cast<float>(static_cast<int>(lineTop + gap + lead));
        if (alignedAtZoom != zoom) {
            // The box is as wide as it is drawn; the line is measured at scale 1.
            if (font.alignment == TextAlign::Right)
                line.xOffset = static_cast<int>(available - line.width * zoom);
            else if (font.alignment == TextAlign::Center)
                line.xOffset = static_cast<int>((available - line.width * zoom) / 2.0f);
        }
        if (lineTop > innerBottom)
            break;
        if (!line.text.empty())
            DrawLine(line, brush, tx + static_cast<float>(line.xOffset), lineTop);
        gap = static_cast<float>(static_cast<int>(lineHeight * zoom));
        lineTop = static_cast<float>(static_cast<int>(lineTop + lead));
    }
}

void CPageDraw::DrawLine(CTextLine& line, CDrawBrush& brush, float left, float top)
{
    const float width = line.width * zoom;
    const float height = lineHeight * zoom;
    // The line keeps its shaped text from frame to frame until its text,
    // font, box or zoom changes.
    if (!line.shaped || !line.shaped->Fits(draw->GetSerial(), line.text, font, zoom, width, height))
        line.shaped = draw->ShapeText(line.text, &font, zoom, width, height);
    if (line.shaped)
        draw->DrawShapedText(&brush, *line.shaped, left, top, 0);
    else
        draw->DrawText(&brush, line.text, left, top, width, height, &font, 0, zoom);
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
