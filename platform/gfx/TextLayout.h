#pragma once
// Lines of a text laid out with a font, GDI+ typographic rules: lines break
// at line feeds (carriage returns are dropped) and, when a wrap width is
// given, between words or characters; each line's width leaves out its
// trailing spaces; lines are one font height apart.
#include "platform/gfx/Font.h"

#include <cairo.h>
#include <pango/pango.h>
#include <pixman.h>
#include <string_view>
#include <vector>

namespace gfx {

class TextLayout {
public:
    // wrapWidth <= 0 keeps every paragraph on one line.
    TextLayout(std::wstring_view text, const Font& font, float wrapWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    int LineCount() const { return int(lines_.size()); }
    float LineWidth(int index) const { return lines_[size_t(index)].width; }
    float WidestLine() const;
    float LineHeight() const { return lineHeight_; }
    // Total height: lines x line height (0 for an empty text).
    float Height() const { return lineHeight_ * float(lines_.size()); }
    // Draws a line with its top-left at (x, top) using the context's source.
    void DrawLine(cairo_t* cr, int index, double x, double top) const;
    // Draws the line as DrawLine does, from its glyphs taken out of the
    // layout once, skipping the layout renderer: for lines drawn frame
    // after frame. Lines the renderer decorates (underline, strike-out, a
    // missing glyph's box) still go through it.
    void DrawLineGlyphs(cairo_t* cr, int index, double x, double top) const;

    // Whole pixels, right and bottom excluded; empty when left >= right.
    struct PixelBox {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // The pixels DrawLineGlyphs inks when it draws the line at (x, top)
    // under a whole-pixel translation, in user units: found by drawing the
    // line once at the same fraction of a pixel. False when the line is not
    // drawn from glyphs or its ink reaches far outside its box.
    bool LineInkPixels(int index, double x, double top, PixelBox& ink) const;
    // The line's 8-bit coverage as DrawLineGlyphs inks it at (x, top) under
    // a whole-pixel translation, and where its top-left pixel lands, in
    // user units; kept until the line is drawn at another fraction of a
    // pixel. False where LineInkPixels is false.
    struct Coverage {
        pixman_image_t* mask = nullptr;
        int left = 0;
        int top = 0;
    };
    bool LineCoverage(int index, double x, double top, Coverage& coverage) const;

private:
    // One font's glyphs of a line, as the layout renderer positions them:
    // the run's start and each glyph's offset in Pango units.
    struct GlyphRun {
        cairo_scaled_font_t* font = nullptr;
        int start = 0;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<int> xs;
        std::vector<int> ys;
    };
    struct LineGlyphs {
        bool taken = false;
        bool drawable = false;
        // The layout's first baseline: in points, and as the renderer's
        // line iterator gives it, in Pango units.
        double layoutBaseline = 0;
        int baseline = 0;
        std::vector<GlyphRun> runs;
        // The ink last found, for a line origin at this fraction of a pixel.
        bool inkFound = false;
        bool inkInside = false;
        double inkFractionX = 0;
        double inkFractionY = 0;
        PixelBox ink;
        // The inked pixels' coverage; null when none are inked.
        pixman_image_t* coverage = nullptr;
    };
    struct Line {
        PangoLayout* layout;
        float width;
    };
    void AddLine(const std::string& utf8);
    PangoLayout* MakeLayout(const std::string& utf8) const;
    // Under the text guard.
    void TakeGlyphs(const Line& line, LineGlyphs& glyphs) const;
    // The line's glyphs, taken on first use; under the text guard.
    LineGlyphs& KeptGlyphs(int index) const;
    // Draws the line at the fraction (fx, fy) of a pixel on a scratch mask
    // and keeps the pixels it inks and their coverage; under the text guard.
    void FindInk(int index, LineGlyphs& glyphs, double fx, double fy) const;
    // The line's ink found at the fraction of a pixel (x, top) lies at, and
    // where its origin pixel is; false when it is not inside its margin.
    bool InkAt(int index, double x, double top, LineGlyphs*& glyphs, int& left, int& upper) const;
    static void DropCoverage(LineGlyphs& glyphs);
    void DrawGlyphs(cairo_t* cr, LineGlyphs& glyphs, double x, double top) const;
    // Positions the glyphs with the line's origin at (x, y).
    static void PlaceGlyphs(LineGlyphs& glyphs, double x, double y);
    static void ShowGlyphs(cairo_t* cr, LineGlyphs& glyphs);
    void ReleaseGlyphs();

    const Font& font_;
    float lineHeight_;
    float ascent_;
    std::vector<Line> lines_;
    mutable std::vector<LineGlyphs> glyphs_;
};

}
