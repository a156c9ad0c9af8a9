/*
 * Converts GDI font requests into a drawing Font and reports that font's metrics as GDI-style
 * whole pixels. The constructor turns the requested height into an em size, measuring a probe font
 * first when the height is a cell height. Both that probe and GetTextMetrics go through MetricsOf,
 * which takes the text guard while it uses the thread's Pango context.
 */
#include "platform/gfx/GdiFont.h"

#include "platform/gfx/TextContext.h"

#include <cmath>

namespace gfx {

namespace {

constexpr float kDefaultEm = 12;
// A large probe keeps rounding in the font's metrics small relative to the result.
constexpr float kProbeEm = 100;

struct RawMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
    float charWidth = 0;
};

// Pango reports in units of 1/1024 pixel, so the values are divided down to fractional pixels;
// rounding is left to the caller.
RawMetrics MetricsOf(const Font& font)
{
    auto guard = TextContext::Guard();
    PangoContext* context = TextContext::ForThread();
    PangoFontMetrics* metrics =
        pango_context_get_metrics(context, font.Description(), pango_context_get_language(context));
    RawMetrics raw{float(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
                   float(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE,
                   float(pango_font_metrics_get_height(metrics)) / PANGO_SCALE,
                   float(pango_font_metrics_get_approximate_char_width(metrics)) / PANGO_SCALE};
    pango_font_metrics_unref(metrics);
    return raw;
}

int StyleOf(const LogFont& log)
{
    int style = log.weight >= GdiFont::kBoldWeight ? FontStyleBold : FontStyleRegular;
    if (log.italic)
        style |= FontStyleItalic;
    if (log.underline)
        style |= FontStyleUnderline;
    if (log.strikeOut)
        style |= FontStyleStrikeout;
    return style;
}

// The em size in pixels that gives the asked height.
float EmSize(const LogFont& log)
{
    if (log.height < 0)
        return float(-log.height);
    if (log.height == 0)
        return kDefaultEm;
    // Scales the request by the probe's cell height, taking metrics as proportional to size. If
    // the 100 pixel probe has ascent 90 and descent 25, a height of 20 gives 20 * 100 / 115, about
    // 17.4 pixels. Should the probe report no height, the request itself serves as the em size.
    RawMetrics probe = MetricsOf(Font(log.face, kProbeEm, StyleOf(log)));
    const float cell = probe.ascent + probe.descent;
    return cell > 0 ? float(log.height) * kProbeEm / cell : float(log.height);
}

}

GdiFont::GdiFont(const LogFont& log) : log_(log), font_(log.face, EmSize(log), StyleOf(log)) {}

TextMetrics GdiFont::GetTextMetrics() const
{
    RawMetrics raw = MetricsOf(font_);
    TextMetrics metrics;
    metrics.ascent = int(std::lround(raw.ascent));
    metrics.descent = int(std::lround(raw.descent));
    // Summed from the rounded parts so that height equals ascent plus descent exactly: 14.4 and
    // 3.4 give 14 + 3 = 17, though 17.8 would round to 18. The leadings below are measured against
    // this height and kept from going negative.
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = std::max(0, metrics.height - int(std::lround(font_.Size())));
    metrics.externalLeading = std::max(0, int(std::lround(raw.lineHeight)) - metrics.height);
    metrics.aveCharWidth = int(std::lround(raw.charWidth));
    return metrics;
}

std::unique_ptr<GdiFont> CreateFont(int height, int width, int, int, int weight, bool italic, bool underline,
                                    bool strikeOut, int charSet, int, int, int, int pitchAndFamily,
                                    std::wstring_view face)
{
    // Width, character set, pitch and family are only recorded in the LogFont; the drawing font is
    // built from face, height, weight and style flags.
    return std::make_unique<GdiFont>(
        LogFont{height, width, weight, italic, underline, strikeOut, charSet, pitchAndFamily, std::wstring(face)});
}

}
