#pragma once
// One line of shaped text in a box; lines never wrap.
#include "lumenor/IDWriteTextLayout.h"
#include "lumenor/RefCounted.h"
#include "lumenor/ShapedText.h"
#include "lumenor/TextFormat.h"

namespace lumenor {

class TextLayout : public RefCounted<IDWriteTextLayout> {
public:
    TextLayout(const std::u16string& text, TextFormat* format, float maxWidth, float maxHeight);
    ~TextLayout() override;

    void SetUnderline(bool on, d2d::TextRange range) override;
    void SetStrikethrough(bool on, d2d::TextRange range) override;
    bool GetMetrics(d2d::TextMetrics* metrics) const override;

    // Draws at origin (the box's top-left) in user space, the glyphs from
    // kept coverage when given.
    void Draw(PixelCanvas& canvas, d2d::PointF origin, const agg::trans_affine& transform, const d2d::ColorF& color,
              GlyphCoverageCache* kept = nullptr) const;

private:
    float AlignmentOffset() const;

    TextFormat* format_;
    ShapedText shaped_;
    float maxWidth_;
    float maxHeight_;
    bool underline_ = false;
    bool strikethrough_ = false;
};

}
