#include "platform/gfx/TextLayout.h"

#include "platform/gfx/TextContext.h"
#include "platform/os/CodePage.h"

#include <algorithm>
#include <pango/pangocairo.h>

namespace gfx {
namespace {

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
    if (text.empty() || !font.IsValid())
        return;
    auto guard = TextContext::Guard();
    for (const std::string& paragraph : SplitParagraphs(text)) {
        if (wrapWidth <= 0 || paragraph.empty()) {
            AddLine(paragraph);
            continue;
        }
        PangoLayout* wrapped = MakeLayout(paragraph);
        pango_layout_set_width(wrapped, int(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(wrapped, PANGO_WRAP_WORD_CHAR);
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
    for (Line& line : lines_)
        g_object_unref(line.layout);
}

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
    cairo_move_to(cr, x, top + ascent_ - baseline);
    pango_cairo_show_layout(cr, layout);
}

}
