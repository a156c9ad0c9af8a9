/*
 * Turns text into one Pango layout per visual line, then draws the lines through Pango or from
 * glyphs taken out of those layouts. The constructor splits and wraps the text and fills lines_,
 * which stays unchanged afterwards, while glyphs_ is filled lazily by the const drawing and ink
 * queries. TakeGlyphs records a line's runs once; FindInk draws them on a scratch mask and keeps
 * the result for one pixel fraction. Lines unfit for glyph drawing fall back to DrawLine and
 * report no ink. Private helpers rely on their caller holding the text guard, and the Font must
 * outlive the layout, which keeps a reference to it.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/TextContext.h"
#include "platform/os/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <pango/pangocairo.h>

namespace gfx {
namespace {

// The text after the last line feed is added even when empty, so "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> SplitParagraphs(std::wstring_view text)
{
    std::vector<std::string> paragraphs;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            paragraphs.push_back(os::ToUtf8(current));
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    paragraphs.push_back(os::ToUtf8(current));
    return paragraphs;
}

// The box's pixels of an 8-bit mask, in an image of their own.
pixman_image_t* CopyPixels(const unsigned char* data, int stride, const TextLayout::PixelBox& box)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // With no buffer passed, pixman allocates one with its own stride and frees it with the image.
    // The strides may differ, hence the copy row by row.
    pixman_image_t* copy = pixman_image_create_bits(PIXMAN_a8, width, height, nullptr, 0);
    if (!copy)
        return nullptr;
    auto* rows = reinterpret_cast<unsigned char*>(pixman_image_get_data(copy));
    const int copyStride = pixman_image_get_stride(copy);
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + std::ptrdiff_t(y) * copyStride,
                    data + std::ptrdiff_t(box.top + y) * stride + box.left, size_t(width));
    return copy;
}

// Works on bytes, which is sound in UTF-8 because a space or tab byte cannot occur inside a longer
// character. Other blanks, such as the ideographic space, stay.
std::string TrimTrailingSpaces(std::string line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

}

TextLayout::TextLayout(std::wstring_view text, const Font& font, float wrapWidth)
    : font_(font), lineHeight_(font.GetHeight()), ascent_(font.Ascent())
{
    // Leaves lines_ empty, so the layout has no lines and a height of 0.
    if (text.empty() || !font.IsValid())
        return;
    auto guard = TextContext::Guard();
    for (const std::string& paragraph : SplitParagraphs(text)) {
        // An empty paragraph still becomes a line, so blank lines keep their height.
        if (wrapWidth <= 0 || paragraph.empty()) {
            AddLine(paragraph);
            continue;
        }
        PangoLayout* wrapped = MakeLayout(paragraph);
        // Pango units are 1/1024 pixel: a width of 100.5 becomes 102912.
        pango_layout_set_width(wrapped, int(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(wrapped, PANGO_WRAP_WORD_CHAR);
        // The wrapped layout serves just to find the breaks; each piece is laid out again as a
        // line of its own. Start and length are byte offsets into the UTF-8 text, as substr needs,
        // and the line list belongs to the layout, so it is released after the loop.
        for (GSList* item = pango_layout_get_lines_readonly(wrapped); item; item = item->next) {
            auto* line = static_cast<PangoLayoutLine*>(item->data);
            AddLine(paragraph.substr(size_t(line->start_index), size_t(line->length)));
        }
        g_object_unref(wrapped);
    }
}

TextLayout::~TextLayout()
{
    auto guard = TextContext::Guard();
    ReleaseGlyphs();
    for (Line& line : lines_)
        g_object_unref(line.layout);
}

// GlyphRun and LineGlyphs have no destructors, so clearing the vector alone would leak their font
// and mask references.
void TextLayout::ReleaseGlyphs()
{
    for (LineGlyphs& line : glyphs_) {
        for (GlyphRun& run : line.runs)
            cairo_scaled_font_destroy(run.font);
        DropCoverage(line);
    }
    glyphs_.clear();
}

// The caller owns the returned layout. The attributes carry no range, so they cover the whole
// text, and the layout holds its own reference to the list.
PangoLayout* TextLayout::MakeLayout(const std::string& utf8) const
{
    PangoLayout* layout = pango_layout_new(TextContext::ForThread());
    pango_layout_set_font_description(layout, font_.Description());
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    if (font_.IsUnderline() || font_.IsStrikeout()) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font_.IsUnderline())
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font_.IsStrikeout())
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

void TextLayout::AddLine(const std::string& utf8)
{
    PangoLayout* layout = MakeLayout(TrimTrailingSpaces(utf8));
    PangoRectangle logical;
    // The logical extents measure advances, not ink: 20992 units give a width of 20.5.
    pango_layout_get_extents(layout, nullptr, &logical);
    lines_.push_back({layout, float(logical.width) / PANGO_SCALE});
}

float TextLayout::WidestLine() const
{
    float widest = 0;
    for (const Line& line : lines_)
        widest = std::max(widest, line.width);
    return widest;
}

void TextLayout::DrawLine(cairo_t* cr, int index, double x, double top) const
{
    auto guard = TextContext::Guard();
    PangoLayout* layout = lines_[size_t(index)].layout;
    double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    // Pango places the layout's top at the current point, so the shift puts the baseline at top +
    // ascent_ even when a fallback font makes the layout taller. With an ascent of 12 and a layout
    // baseline of 15, drawing starts 3 above top.
    cairo_move_to(cr, x, top + ascent_ - baseline);
    pango_cairo_show_layout(cr, layout);
}

void TextLayout::TakeGlyphs(const Line& line, LineGlyphs& glyphs) const
{
    // Set before the checks, so a line found unfit is not examined again; drawable then stays
    // false.
    glyphs.taken = true;
    if (font_.IsUnderline() || font_.IsStrikeout() || pango_layout_get_line_count(line.layout) != 1)
        return;
    PangoLayoutIter* iter = pango_layout_get_iter(line.layout);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    glyphs.layoutBaseline = double(pango_layout_get_baseline(line.layout)) / PANGO_SCALE;
    glyphs.baseline = pango_layout_iter_get_baseline(iter);
    PangoLayoutLine* layoutLine = pango_layout_iter_get_line_readonly(iter);
    int runStart = logical.x;
    bool drawable = true;
    for (GSList* item = layoutLine->runs; item && drawable; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
            drawable = false;
            break;
        }
        GlyphRun out;
        // The run's own reference keeps the font alive until ReleaseGlyphs.
        out.font = cairo_scaled_font_reference(font);
        out.start = runStart;
        int position = 0;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            // Pango draws a box for a missing glyph, which cairo_show_glyphs would not do, so the
            // whole line goes back to the renderer.
            if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
                drawable = false;
            // An empty glyph is not stored but still advances the position: after widths of 8192
            // and 4096, the second one empty, the next glyph starts at 12288, or 12 pixels.
            if (glyph.glyph != PANGO_GLYPH_EMPTY) {
                out.glyphs.push_back({glyph.glyph, 0, 0});
                out.xs.push_back(position + glyph.geometry.x_offset);
                out.ys.push_back(glyph.geometry.y_offset);
            }
            position += glyph.geometry.width;
        }
        runStart += position;
        glyphs.runs.push_back(std::move(out));
    }
    pango_layout_iter_free(iter);
    glyphs.drawable = drawable;
}

// Overwrites the positions of the previous draw, computing them from the stored integer offsets,
// so repeated draws gather no rounding error.
void TextLayout::PlaceGlyphs(LineGlyphs& glyphs, double x, double y)
{
    for (GlyphRun& run : glyphs.runs) {
        const double baseX = x + double(run.start) / PANGO_SCALE;
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            run.glyphs[i].x = baseX + double(run.xs[i]) / PANGO_SCALE;
            run.glyphs[i].y = run.ys[i] == 0 ? y : y + double(run.ys[i]) / PANGO_SCALE;
        }
    }
}

// Uses the positions PlaceGlyphs last wrote, and leaves the last run's font set on the context.
void TextLayout::ShowGlyphs(cairo_t* cr, LineGlyphs& glyphs)
{
    for (GlyphRun& run : glyphs.runs) {
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, run.glyphs.data(), int(run.glyphs.size()));
    }
}

TextLayout::LineGlyphs& TextLayout::KeptGlyphs(int index) const
{
    // Sized once, since lines_ no longer grows after construction, so references into glyphs_ stay
    // valid.
    if (glyphs_.size() != lines_.size())
        glyphs_.resize(lines_.size());
    LineGlyphs& glyphs = glyphs_[size_t(index)];
    if (!glyphs.taken)
        TakeGlyphs(lines_[size_t(index)], glyphs);
    return glyphs;
}

void TextLayout::DrawLineGlyphs(cairo_t* cr, int index, double x, double top) const
{
    auto guard = TextContext::Guard();
    LineGlyphs& glyphs = KeptGlyphs(index);
    // DrawLine takes the guard a second time, which the recursive mutex allows.
    if (!glyphs.drawable)
        return DrawLine(cr, index, x, top);
    DrawGlyphs(cr, glyphs, x, top);
}

void TextLayout::DrawGlyphs(cairo_t* cr, LineGlyphs& glyphs, double x, double top) const
{
    // The positions the renderer gives, computed in its order so that
    // they round alike: it starts from the current point, which the
    // context keeps in fixed point.
    cairo_move_to(cr, x, top + ascent_ - glyphs.layoutBaseline);
    double originX = 0;
    double originY = 0;
    cairo_get_current_point(cr, &originX, &originY);
    // Drops the point set above so that it does not stay in the path of the caller's next shape.
    cairo_new_path(cr);
    const double baseY = originY + double(glyphs.baseline) / PANGO_SCALE;
    PlaceGlyphs(glyphs, originX, baseY);
    ShowGlyphs(cr, glyphs);
}

bool TextLayout::InkAt(int index, double x, double top, LineGlyphs*& found, int& left, int& upper) const
{
    LineGlyphs& glyphs = KeptGlyphs(index);
    if (!glyphs.drawable)
        return false;
    // Floor, not truncation, keeps the fraction from 0 up to 1 for negative places too: -0.25
    // gives pixel -1 and fraction 0.75.
    const double wholeX = std::floor(x);
    const double wholeY = std::floor(top);
    // Glyphs land on pixels by the fraction of their place alone, so a line
    // inks the same pixels, moved, at every place of the same fraction.
    const double fx = x - wholeX;
    const double fy = top - wholeY;
    // One fraction is kept per line: places 10.25 and 14.25 share a result, while 10.5 draws the
    // scratch mask anew.
    if (!glyphs.inkFound || glyphs.inkFractionX != fx || glyphs.inkFractionY != fy)
        FindInk(index, glyphs, fx, fy);
    if (!glyphs.inkInside)
        return false;
    found = &glyphs;
    left = int(wholeX);
    upper = int(wholeY);
    return true;
}

bool TextLayout::LineInkPixels(int index, double x, double top, PixelBox& ink) const
{
    auto guard = TextContext::Guard();
    LineGlyphs* glyphs = nullptr;
    int left = 0;
    int upper = 0;
    if (!InkAt(index, x, top, glyphs, left, upper))
        return false;
    // A line without ink succeeds with an empty box, left equal to right.
    ink = {glyphs->ink.left + left, glyphs->ink.top + upper, glyphs->ink.right + left, glyphs->ink.bottom + upper};
    return true;
}

bool TextLayout::LineCoverage(int index, double x, double top, Coverage& coverage) const
{
    auto guard = TextContext::Guard();
    LineGlyphs* glyphs = nullptr;
    int left = 0;
    int upper = 0;
    if (!InkAt(index, x, top, glyphs, left, upper))
        return false;
    // Ink without coverage: its copy could not be made.
    if (!glyphs->coverage && glyphs->ink.left < glyphs->ink.right)
        return false;
    // The mask is lent without a new reference and is null for a line without ink; a caller
    // keeping it longer must take its own.
    coverage = {glyphs->coverage, glyphs->ink.left + left, glyphs->ink.top + upper};
    return true;
}

void TextLayout::DropCoverage(LineGlyphs& glyphs)
{
    if (glyphs.coverage)
        pixman_image_unref(glyphs.coverage);
    // Cleared so that a later call does not release the mask twice.
    glyphs.coverage = nullptr;
}

void TextLayout::FindInk(int index, LineGlyphs& glyphs, double fx, double fy) const
{
    // Recorded before drawing, so a failure is remembered for this fraction instead of being tried
    // again on each query.
    glyphs.inkFound = true;
    glyphs.inkInside = false;
    glyphs.inkFractionX = fx;
    glyphs.inkFractionY = fy;
    glyphs.ink = {};
    DropCoverage(glyphs);
    // Ink reaching this far around the line's box is not looked for.
    const int margin = int(std::ceil(lineHeight_)) + 2;
    const int width = int(std::ceil(lines_[size_t(index)].width)) + 2 * margin;
    const int height = int(std::ceil(lineHeight_)) + 2 * margin;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    DrawGlyphs(cr, glyphs, margin + fx, margin + fy);
    cairo_destroy(cr);
    cairo_surface_flush(scratch);
    if (cairo_surface_status(scratch) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(scratch);
        const int stride = cairo_image_surface_get_stride(scratch);
        // Starts inside out, so the first inked pixel sets all four sides: a lone pixel at (5, 7)
        // gives {5, 7, 6, 8}. Without ink it stays inverted.
        PixelBox box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (data[size_t(y) * size_t(stride) + size_t(x)] == 0)
                    continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        if (box.left >= box.right) {
            // Nothing inked is a valid answer: ink stays empty and coverage null.
            glyphs.inkInside = true;
        } else if (box.left > 0 && box.top > 0 && box.right < width && box.bottom < height) {
            // Accepted when the outermost pixels are blank; ink touching an edge may have been cut
            // off, so inkInside stays false.
            glyphs.inkInside = true;
            // Made relative to the line's origin pixel: a scratch column of 21 with a margin of 19
            // becomes 2. InkAt's whole-pixel origin is added back by the callers.
            glyphs.ink = {box.left - margin, box.top - margin, box.right - margin, box.bottom - margin};
            glyphs.coverage = CopyPixels(data, stride, box);
        }
    }
    cairo_surface_destroy(scratch);
}

}
