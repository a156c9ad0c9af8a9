/*
 * Turns a UTF-16 string into placed glyphs and paints them. The constructor decodes the text, cuts
 * it into runs that share a face, and has ShapeRun shape them from left to right, because a run
 * starts at the width the earlier ones have built up. Fill works from the finished glyph list:
 * without a cache the outlines are merged and filled together, and with one FillKept goes glyph by
 * glyph through masks. Both ways take their matrices from Placement.
 */
#include "lumenor/ShapedText.h"

#include "lumenor/FontLibrary.h"
#include "lumenor/PixelCanvas.h"

#include <agg_path_storage.h>

#include <cmath>
#include <optional>

namespace lumenor {
namespace {

constexpr double kSlant = 0.2;
// Glyphs are kept only where their pixel positions fit an int with room.
constexpr double kFarthestPixel = 1e8;

// Line metrics are rounded up to whole pixels, as hinted metrics are, so
// that lines start on pixel rows at every size.
float WholePixels(float value)
{
    // The small allowance keeps float noise from adding a row: 15.0004 gives 15, while 15.2 gives
    // 16.
    return std::ceil(value - 1e-3f);
}

// A high surrogate followed by a low one becomes a single code point: D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600. An unpaired half is passed on as it stands.
std::u32string ToCodePoints(const std::u16string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out += c;
    }
    return out;
}

}

ShapedText::ShapedText(const std::u16string& text, FontFace* primary, int weight, bool italic, float size)
    : primary_(primary), size_(size)
{
    // Without a face the line stays empty, with no glyphs and zero metrics.
    if (!primary)
        return;
    const FontLibrary::LineMetrics line = FontLibrary::Instance().LineMetricsOf(primary, weight, italic);
    ascent_ = WholePixels(line.ascent * size);
    lineHeight_ = WholePixels(line.height * size);

    const std::u32string codePoints = ToCodePoints(text);
    std::u32string run;
    FontFace* runFace = primary;
    for (char32_t c : codePoints) {
        FontFace* face = primary;
        // Control characters never look for a fallback, and a character no fallback face covers
        // stays with the primary face.
        if (!primary->HasCharacter(c) && c >= 0x20) {
            FontFace* other = FontLibrary::Instance().Fallback(c, weight, italic);
            if (other)
                face = other;
        }
        // A change of face closes the run, so two primary characters, one fallback character and
        // another primary one make three runs. The test for an empty run matters when the very
        // first character needs a fallback.
        if (face != runFace && !run.empty()) {
            ShapeRun(run, runFace);
            run.clear();
        }
        runFace = face;
        run += c;
    }
    if (!run.empty())
        ShapeRun(run, runFace);
}

void ShapedText::ShapeRun(const std::u32string& run, FontFace* face)
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), int(run.size()), 0, int(run.size()));
    // Set before the guess, which fills in just the properties still unset, so the language does
    // not depend on the process locale.
    hb_buffer_set_language(buffer, hb_language_from_string("zh-cn", -1));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face->Shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = size_ / face->UnitsPerEm();
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index. Font y points up and pixel y down, hence
        // the negated offset.
        glyphs_.push_back({face, infos[i].codepoint, width_ + positions[i].x_offset * scale,
                           -positions[i].y_offset * scale});
        width_ += positions[i].x_advance * scale;
    }
    // infos and positions point into the buffer, so it is destroyed after the loop.
    hb_buffer_destroy(buffer);
}

agg::trans_affine ShapedText::Placement(const PlacedGlyph& glyph, float x, float baseline) const
{
    const double scale = size_ / glyph.face->UnitsPerEm();
    agg::trans_affine place;
    if (glyph.face->Slanted())
        place *= agg::trans_affine(1, 0, kSlant, 1, 0, 0);
    // The slant comes first, while y still points up, so tops lean right. At size 20 with 1000
    // units per em, the point (500, 700) lands at (10, -14) from the glyph's origin, or at (12.8,
    // -14) when slanted.
    place *= agg::trans_affine_scaling(scale, -scale);
    place *= agg::trans_affine_translation(x + glyph.x, baseline + glyph.y);
    return place;
}

void ShapedText::Fill(PixelCanvas& canvas, float x, float baseline, const agg::trans_affine& transform,
                      const d2d::ColorF& color, GlyphCoverageCache* kept) const
{
    if (kept) {
        FillKept(canvas, x, baseline, transform, color, *kept);
        return;
    }
    // All glyphs go through one path so that overlapping ink is filled once.
    agg::path_storage ink;
    for (const PlacedGlyph& g : glyphs_) {
        agg::path_storage& outline = g.face->Outline(g.glyph);
        if (outline.total_vertices() == 0)
            continue;
        const unsigned first = unsigned(ink.total_vertices());
        ink.concat_path(outline);
        // Starts at this glyph's first vertex, so glyphs already placed are not moved again.
        ink.transform(Placement(g, x, baseline), first);
    }
    if (ink.total_vertices() > 0)
        canvas.FillPath(ink, transform, false, color);
}

// A glyph's mask is rendered with its origin moved to the fraction of a
// pixel the key holds, and drawn from the whole pixel below its origin. A
// glyph that cannot be kept (out of range, too large) is filled directly.
void ShapedText::FillKept(PixelCanvas& canvas, float x, float baseline, const agg::trans_affine& transform,
                          const d2d::ColorF& color, GlyphCoverageCache& kept) const
{
    for (const PlacedGlyph& g : glyphs_) {
        agg::path_storage& outline = g.face->Outline(g.glyph);
        if (outline.total_vertices() == 0)
            continue;
        agg::trans_affine m = Placement(g, x, baseline);
        m *= transform;
        // floor, not truncation, keeps the fraction from 0 up to 1 on both sides of zero: 103.25
        // splits into 103 and 0.25, -0.25 into -1 and 0.75.
        const double anchorX = std::floor(m.tx);
        const double anchorY = std::floor(m.ty);
        const GlyphKey key{g.face, g.glyph, {m.sx + 0.0, m.shy + 0.0, m.shx + 0.0, m.sy + 0.0, m.tx - anchorX + 0.0,
                                             m.ty - anchorY + 0.0}};
        const CoverageMask* mask = nullptr;
        // Checked before the anchors are cast to int below; a NaN or infinite position fails here
        // too.
        if (key.IsFinite() && std::fabs(anchorX) < kFarthestPixel && std::fabs(anchorY) < kFarthestPixel) {
            mask = kept.Find(key);
            if (!mask) {
                const agg::trans_affine moved(m.sx, m.shy, m.shx, m.sy, key.numbers[4], key.numbers[5]);
                if (std::optional<CoverageMask> made = PixelCanvas::FillCoverage(outline, moved, false))
                    mask = &kept.Keep(key, std::move(*made));
            }
        }
        if (mask)
            canvas.BlendCoverage(*mask, int(anchorX), int(anchorY), color);
        else
            canvas.FillPath(outline, m, false, color);
    }
}

}
