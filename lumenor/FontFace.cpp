/*
 * Opens one font file twice, in FreeType for outlines and in HarfBuzz for shaping, and brings both
 * to the same font units. Open fills in the metrics once; Outline later decomposes glyphs through
 * the four callbacks into paths cached by glyph number. The slant flag is only recorded here, so
 * outlines come back upright.
 */
#include "lumenor/FontFace.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace lumenor {
namespace {

agg::path_storage& Target(void* user)
{
    return *static_cast<agg::path_storage*>(user);
}

int MoveTo(const FT_Vector* to, void* user)
{
    // FreeType contours close implicitly and send no end event, so each new one closes the one
    // before; Outline closes the last.
    Target(user).close_polygon();
    Target(user).move_to(double(to->x), double(to->y));
    // Zero lets FT_Outline_Decompose go on; any other value would stop it.
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    Target(user).line_to(double(to->x), double(to->y));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Target(user).curve3(double(control->x), double(control->y), double(to->x), double(to->y));
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    Target(user).curve4(double(c1->x), double(c1->y), double(c2->x), double(c2->y), double(to->x), double(to->y));
    return 0;
}

}

std::unique_ptr<FontFace> FontFace::Open(FT_Library library, const std::string& file, int index, bool embolden,
                                         bool slant)
{
    std::unique_ptr<FontFace> font(new FontFace);
    // On an early return the destructor releases what was opened so far, which is why it tests
    // both handles.
    if (FT_New_Face(library, file.c_str(), index, &font->face_) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(font->face_))
        return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, unsigned(index));
    // The face holds its own reference to the blob, and the font one to the face, so the local
    // references can go.
    hb_blob_destroy(blob);
    font->shaper_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    const int upem = font->face_->units_per_EM > 0 ? font->face_->units_per_EM : 1000;
    hb_font_set_scale(font->shaper_, upem, upem);
    font->unitsPerEm_ = float(upem);
    font->embolden_ = embolden;
    font->slant_ = slant;

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font->shaper_, &extents);
    font->ascender_ = float(extents.ascender);
    // HarfBuzz gives the descender as negative below the baseline; it is stored as a positive
    // depth, so -200 becomes 200.
    font->descender_ = float(-extents.descender);
    font->lineGap_ = float(extents.line_gap);
    font->underlinePosition_ = float(font->face_->underline_position);
    // At least a twentieth of the em: 50 units for an em of 1000.
    font->underlineThickness_ = float(std::max<int>(font->face_->underline_thickness, upem / 20));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(font->face_, FT_SFNT_OS2));
    if (os2 && os2->yStrikeoutSize > 0) {
        font->strikeoutPosition_ = float(os2->yStrikeoutPosition);
        font->strikeoutThickness_ = float(os2->yStrikeoutSize);
    } else {
        font->strikeoutPosition_ = font->ascender_ * 0.3f;
        font->strikeoutThickness_ = font->underlineThickness_;
    }
    return font;
}

FontFace::~FontFace()
{
    if (shaper_)
        hb_font_destroy(shaper_);
    if (face_)
        FT_Done_Face(face_);
}

bool FontFace::HasCharacter(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the missing-glyph box, so it does not count as having the character.
    return hb_font_get_nominal_glyph(shaper_, c, &glyph) && glyph != 0;
}

agg::path_storage& FontFace::Outline(unsigned glyph)
{
    // The lock covers the cache and also the face's single glyph slot, which each load overwrites.
    std::lock_guard guard(outlinesLock_);
    auto& slot = outlines_[glyph];
    if (slot)
        return *slot;
    // Stored before loading, so a glyph that fails to load is cached as an empty path and not
    // tried again.
    slot = std::make_unique<agg::path_storage>();
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return *slot;
    FT_Outline* outline = &face_->glyph->outline;
    if (embolden_) {
        // An em of 2048 gives a strength of 85 units.
        const FT_Pos strength = FT_Pos(unitsPerEm_ / 24);
        FT_Outline_EmboldenXY(outline, strength, strength);
    }
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    FT_Outline_Decompose(outline, &funcs, slot.get());
    slot->close_polygon();
    return *slot;
}

}
