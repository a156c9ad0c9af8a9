#pragma once
// Lines of a text laid out with a font, GDI+ typographic rules: lines break
// at line feeds (carriage returns are dropped) and, when a wrap width is
// given, between words or characters; each line's width leaves out its
// trailing spaces; lines are one font height apart.
#include "platform/gfx/Font.h"

#include <cairo.h>
#include <pango/pango.h>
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

private:
    struct Line {
        PangoLayout* layout;
        float width;
    };
    void AddLine(const std::string& utf8);
    PangoLayout* MakeLayout(const std::string& utf8) const;

    const Font& font_;
    float lineHeight_;
    float ascent_;
    std::vector<Line> lines_;
};

}
