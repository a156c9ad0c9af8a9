#pragma once
// One line of text shaped with HarfBuzz: glyphs with their faces and pixel
// positions from the line's left end on the baseline; characters the
// primary face lacks come from fallback faces.
#include "lumenor/D2DTypes.h"
#include "lumenor/FontFace.h"
#include "lumenor/GlyphKey.h"

#include <agg_trans_affine.h>

#include <string>
#include <vector>

namespace lumenor {

class PixelCanvas;

struct PlacedGlyph {
    FontFace* face = nullptr;
    unsigned glyph = 0;
    float x = 0;
    float y = 0;
};

class ShapedText {
public:
    ShapedText(const std::u16string& text, FontFace* primary, int weight, bool italic, float size);

    // The advance of the whole line, trailing spaces included.
    float Width() const { return width_; }
    // Whole pixels, from the line metrics of the primary face for Chinese
    // text (FontLibrary::LineMetricsOf).
    float Ascent() const { return ascent_; }
    float LineHeight() const { return lineHeight_; }
    FontFace* Primary() const { return primary_; }
    float Size() const { return size_; }
    const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }

    // Fills the glyphs with the baseline's left end at (x, baseline) in user
    // space; with kept coverage, each glyph from its mask (where the ink of
    // two glyphs shares a pixel, the pixel is blended twice).
    void Fill(PixelCanvas& canvas, float x, float baseline, const agg::trans_affine& transform,
              const d2d::ColorF& color, GlyphCoverageCache* kept = nullptr) const;

private:
    // The glyph-to-user matrix of a glyph drawn from (x, baseline).
    agg::trans_affine Placement(const PlacedGlyph& glyph, float x, float baseline) const;
    void FillKept(PixelCanvas& canvas, float x, float baseline, const agg::trans_affine& transform,
                  const d2d::ColorF& color, GlyphCoverageCache& kept) const;
    void ShapeRun(const std::u32string& run, FontFace* face);

    FontFace* primary_;
    float size_;
    float width_ = 0;
    float ascent_ = 0;
    float lineHeight_ = 0;
    std::vector<PlacedGlyph> glyphs_;
};

}
