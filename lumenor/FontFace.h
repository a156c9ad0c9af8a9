#pragma once
// One face of a font file: HarfBuzz shapes with it in font units, FreeType
// gives its glyph outlines (cached, font units, y up). Bold or italic that
// the file lacks is made up: outlines emboldened, glyphs slanted.
#include <agg_path_storage.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumenor {

class FontFace {
public:
    static std::unique_ptr<FontFace> Open(FT_Library library, const std::string& file, int index, bool embolden,
                                          bool slant);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    hb_font_t* Shaper() const { return shaper_; }
    float UnitsPerEm() const { return unitsPerEm_; }
    bool HasCharacter(char32_t c) const;
    bool Slanted() const { return slant_; }
    // Font units.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineGap() const { return lineGap_; }
    float UnderlinePosition() const { return underlinePosition_; }
    float UnderlineThickness() const { return underlineThickness_; }
    float StrikeoutPosition() const { return strikeoutPosition_; }
    float StrikeoutThickness() const { return strikeoutThickness_; }
    // The glyph's outline; empty for a blank glyph.
    agg::path_storage& Outline(unsigned glyph);

private:
    FontFace() = default;

    FT_Face face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    bool embolden_ = false;
    bool slant_ = false;
    float unitsPerEm_ = 1000;
    float ascender_ = 0;
    float descender_ = 0;
    float lineGap_ = 0;
    float underlinePosition_ = 0;
    float underlineThickness_ = 0;
    float strikeoutPosition_ = 0;
    float strikeoutThickness_ = 0;
    std::mutex outlinesLock_;
    std::unordered_map<unsigned, std::unique_ptr<agg::path_storage>> outlines_;
};

}
