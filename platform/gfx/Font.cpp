/*
 * Builds a Pango font description from a face, pixel size and style bits, and answers height and
 * ascent questions about it. Metrics are loaded on first request: a Font looks in its own cached
 * values, then in the process-wide map, and only then asks Pango. The map is reached under the
 * text guard, while each Font owns its description and frees it.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/FontAliases.h"
#include "platform/gfx/TextContext.h"

#include <map>
#include <utility>

namespace gfx {
namespace {

struct Metrics {
    float height;
    float ascent;
};

// Every thread's text context has the same resolution, options and
// language, so a description's metrics hold for the whole process; Pango
// shapes a sample text for them, which costs milliseconds per font. Held
// under the text guard.
std::map<std::string, Metrics>& KnownMetrics()
{
    static std::map<std::string, Metrics> known;
    return known;
}

// The text covers what was set on the description: family, size, weight and slant. Fonts that
// differ only in underline or strikeout therefore share one entry.
std::string DescriptionKey(const PangoFontDescription* description)
{
    char* text = pango_font_description_to_string(description);
    std::string key(text);
    g_free(text);
    return key;
}

}

// A size that is not above 0 is stored as 0, which makes the font invalid, yet a description is
// still built so that copying and freeing need no special case.
Font::Font(std::wstring_view face, float pixelSize, int style)
    : face_(face), family_(FontAliases::Resolve(face)), size_(pixelSize > 0 ? pixelSize : 0), style_(style)
{
    description_ = pango_font_description_new();
    pango_font_description_set_family(description_, family_.c_str());
    // An absolute size is in device units rather than points; 12 pixels become 12 * 1024 = 12288
    // Pango units.
    pango_font_description_set_absolute_size(description_, double(size_) * PANGO_SCALE);
    pango_font_description_set_weight(description_, IsBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description_, IsItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

Font::~Font()
{
    pango_font_description_free(description_);
}

// The description is duplicated because each Font frees its own. Metrics already loaded come
// along, so the copy need not look them up.
Font::Font(const Font& other)
    : face_(other.face_), family_(other.family_), size_(other.size_), style_(other.style_),
      description_(pango_font_description_copy(other.description_)), height_(other.height_), ascent_(other.ascent_)
{
}

Font& Font::operator=(const Font& other)
{
    if (this != &other) {
        // After the swaps the temporary holds the old description and frees it on leaving the
        // block.
        Font copy(other);
        std::swap(face_, copy.face_);
        std::swap(family_, copy.family_);
        std::swap(size_, copy.size_);
        std::swap(style_, copy.style_);
        std::swap(description_, copy.description_);
        std::swap(height_, copy.height_);
        std::swap(ascent_, copy.ascent_);
    }
    return *this;
}

void Font::LoadMetrics() const
{
    // height_ starts at -1, so a negative value means not loaded yet; later calls return here
    // without taking the guard.
    if (height_ >= 0)
        return;
    auto guard = TextContext::Guard();
    std::map<std::string, Metrics>& known = KnownMetrics();
    const std::string key = DescriptionKey(description_);
    auto found = known.find(key);
    if (found == known.end()) {
        PangoContext* context = TextContext::ForThread();
        PangoFontMetrics* metrics = pango_context_get_metrics(context, description_, pango_context_get_language(context));
        const Metrics loaded{float(pango_font_metrics_get_height(metrics)) / PANGO_SCALE,
                             float(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE};
        pango_font_metrics_unref(metrics);
        found = known.emplace(key, loaded).first;
    }
    height_ = found->second.height;
    ascent_ = found->second.ascent;
}

std::size_t Font::KnownMetricsCount()
{
    auto guard = TextContext::Guard();
    return KnownMetrics().size();
}

float Font::GetHeight() const
{
    // An invalid font returns before LoadMetrics, so size 0 never adds an entry to the shared map.
    if (!IsValid())
        return 0;
    LoadMetrics();
    return height_;
}

float Font::Ascent() const
{
    if (!IsValid())
        return 0;
    LoadMetrics();
    return ascent_;
}

}
