/*
 * Places one shaped line in a box and draws it with its decorations. The text is shaped once, in
 * the constructor, while the alignment is read from the format at each use, so a later change to
 * the format moves existing layouts.
 */
#include "lumenor/TextLayout.h"

#include "lumenor/PixelCanvas.h"

namespace lumenor {
namespace {

void AddBar(agg::path_storage& path, float left, float right, float top, float thickness)
{
    path.move_to(left, top);
    path.line_to(right, top);
    path.line_to(right, top + thickness);
    path.line_to(left, top + thickness);
    path.close_polygon();
}

}

TextLayout::TextLayout(const std::u16string& text, TextFormat* format, float maxWidth, float maxHeight)
    : format_(format), shaped_(text, format->Face(), format->GetFontWeight(), format->Italic(), format->GetFontSize()),
      maxWidth_(maxWidth), maxHeight_(maxHeight)
{
    // The layout holds a reference for as long as it reads the format; the destructor gives it
    // back.
    format_->AddRef();
}

TextLayout::~TextLayout()
{
    format_->Release();
}

// One line: a decoration set on any part is drawn under the whole line.
void TextLayout::SetUnderline(bool on, d2d::TextRange range)
{
    if (range.length > 0)
        underline_ = on;
}

void TextLayout::SetStrikethrough(bool on, d2d::TextRange range)
{
    if (range.length > 0)
        strikethrough_ = on;
}

float TextLayout::AlignmentOffset() const
{
    // Negative when the text is wider than the box: 120 in a box of 100 gives -10 centred and -20
    // trailing, so the text sticks out on the left.
    const float room = maxWidth_ - shaped_.Width();
    switch (format_->GetTextAlignment()) {
    case d2d::TextAlignment::Center:
        return room / 2;
    case d2d::TextAlignment::Trailing:
        return room;
    default:
        return 0;
    }
}

bool TextLayout::GetMetrics(d2d::TextMetrics* metrics) const
{
    if (!metrics)
        return false;
    metrics->left = AlignmentOffset();
    metrics->top = 0;
    metrics->width = shaped_.Width();
    metrics->widthIncludingTrailingWhitespace = shaped_.Width();
    metrics->height = shaped_.LineHeight();
    metrics->layoutWidth = maxWidth_;
    metrics->layoutHeight = maxHeight_;
    metrics->lineCount = 1;
    return true;
}

void TextLayout::Draw(PixelCanvas& canvas, d2d::PointF origin, const agg::trans_affine& transform,
                      const d2d::ColorF& color, GlyphCoverageCache* kept) const
{
    FontFace* face = shaped_.Primary();
    if (!face)
        return;
    const float left = origin.x + AlignmentOffset();
    const float baseline = origin.y + shaped_.Ascent();
    shaped_.Fill(canvas, left, baseline, transform, color, kept);
    if (!underline_ && !strikethrough_)
        return;
    // Positions are in font units measured up from the baseline, so they are subtracted: -100 at
    // size 20 with 1000 units per em puts the bar's top 2 below the baseline.
    const float scale = shaped_.Size() / face->UnitsPerEm();
    agg::path_storage bars;
    const float right = left + shaped_.Width();
    if (underline_)
        AddBar(bars, left, right, baseline - face->UnderlinePosition() * scale, face->UnderlineThickness() * scale);
    if (strikethrough_)
        AddBar(bars, left, right, baseline - face->StrikeoutPosition() * scale, face->StrikeoutThickness() * scale);
    // Both bars go in one path, so where they overlap the colour is blended once.
    canvas.FillPath(bars, transform, false, color);
}

}
