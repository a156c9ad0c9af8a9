/*
 * Turns font requests into shared, already opened faces. Match and Fallback look in their own
 * caches first, then build a fontconfig pattern and pass it to OpenMatched, which opens each
 * combination of file, index and synthetic style once. LineMetricsOf builds on Fallback to find
 * line sizes. The returned pointers belong to the library, and one lock guards all the caches.
 */
#include "lumenor/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace lumenor {
namespace {

constexpr int kSyntheticBoldFrom = 600;
// The sample text of the Chinese locale the text formats are made for.
constexpr char32_t kChineseSample[] = U"我能吞下玻璃而不伤身体。";

FcPattern* RequestPattern(int weight, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    // Fontconfig has its own weight scale, so the OpenType weight is converted: 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, int(FcWeightFromOpenTypeDouble(weight)));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

}

FontLibrary& FontLibrary::Instance()
{
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary()
{
    FcInit();
    FT_Init_FreeType(&library_);
}

FontLibrary::~FontLibrary()
{
    // Faces must go first: FT_Done_FreeType frees any face still open, and the FontFace
    // destructors would then release it again.
    faces_.clear();
    if (library_)
        FT_Done_FreeType(library_);
}

// Callers must hold lock_, since this reads and fills faces_. The caller keeps ownership of the
// pattern.
FontFace* FontLibrary::OpenMatched(void* patternPtr, int weight, bool italic)
{
    FcPattern* pattern = static_cast<FcPattern*>(patternPtr);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    // Both substitutions must run before FcFontMatch, which expects a completed pattern.
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match)
        return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    int matchedWeight = FC_WEIGHT_REGULAR;
    int matchedSlant = FC_SLANT_ROMAN;
    FontFace* face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
        // Bold is made up only when asked for and not found: weight 700 matched to a regular file
        // is emboldened, weight 500 is not.
        const bool embolden = weight >= kSyntheticBoldFrom && matchedWeight < FC_WEIGHT_DEMIBOLD;
        const bool slant = italic && matchedSlant == FC_SLANT_ROMAN;
        // The key copies the path, because file points into match, which is destroyed below.
        auto key = std::make_tuple(std::string(reinterpret_cast<const char*>(file)), index, embolden, slant);
        auto& slot = faces_[key];
        if (!slot)
            slot = FontFace::Open(library_, std::get<0>(key), index, embolden, slant);
        face = slot.get();
    }
    FcPatternDestroy(match);
    return face;
}

FontFace* FontLibrary::Match(const std::string& family, int weight, bool italic)
{
    std::lock_guard guard(lock_);
    auto key = std::make_tuple(family, weight, italic);
    auto found = byRequest_.find(key);
    if (found != byRequest_.end())
        return found->second;
    FcPattern* pattern = RequestPattern(weight, italic);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FontFace* face = OpenMatched(pattern, weight, italic);
    FcPatternDestroy(pattern);
    // A null result is remembered too, so a failed request is not searched again.
    byRequest_[key] = face;
    return face;
}

FontFace* FontLibrary::Fallback(char32_t c, int weight, bool italic)
{
    std::lock_guard guard(lock_);
    auto key = std::make_tuple(c, weight, italic);
    auto found = byCharacter_.find(key);
    if (found != byCharacter_.end())
        return found->second;
    FcPattern* pattern = RequestPattern(weight, italic);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // The pattern keeps its own reference to the set.
    FcCharSetDestroy(wanted);
    FontFace* face = OpenMatched(pattern, weight, italic);
    FcPatternDestroy(pattern);
    // Fontconfig returns its nearest font even when that font lacks the character, so the face
    // itself is asked.
    if (face && !face->HasCharacter(c))
        face = nullptr;
    byCharacter_[key] = face;
    return face;
}

FontLibrary::LineMetrics FontLibrary::LineMetricsOf(FontFace* face, int weight, bool italic)
{
    LineMetrics line;
    if (!face)
        return line;
    const auto key = std::make_tuple(face, weight, italic);
    {
        // The lock is held just for the lookup, because Fallback below takes the same
        // non-recursive mutex. Two threads may both compute an entry; they store the same values.
        std::lock_guard guard(lock_);
        auto found = lineMetrics_.find(key);
        if (found != lineMetrics_.end())
            return found->second;
    }
    // Dividing by the em makes faces of different unit sizes comparable. Each maximum is taken
    // separately, so ascents of 0.9 and 1.1 give 1.1 while the height may come from the other
    // face.
    auto include = [&line](const FontFace& from) {
        const float em = from.UnitsPerEm();
        line.ascent = std::max(line.ascent, from.Ascender() / em);
        line.descent = std::max(line.descent, from.Descender() / em);
        line.height = std::max(line.height, (from.Ascender() + from.Descender() + from.LineGap()) / em);
    };
    include(*face);
    for (const char32_t* c = kChineseSample; *c; ++c) {
        if (face->HasCharacter(*c))
            continue;
        if (FontFace* other = Fallback(*c, weight, italic))
            include(*other);
    }
    std::lock_guard guard(lock_);
    lineMetrics_[key] = line;
    return line;
}

}
