#pragma once
// GDI+-shaped font: a face (resolved through the alias table), a size in
// pixels and style bits. Bold and italic are synthesised by fontconfig when
// the face has no such variant.
#include "platform/gfx/FontStyle.h"

#include <pango/pango.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace gfx {

class Font {
public:
    Font(std::wstring_view face, float pixelSize, int style = FontStyleRegular);
    ~Font();
    Font(const Font& other);
    Font& operator=(const Font& other);

    bool IsValid() const { return size_ > 0; }
    const std::wstring& Face() const { return face_; }
    const std::string& Family() const { return family_; }
    float Size() const { return size_; }
    int Style() const { return style_; }
    bool IsBold() const { return style_ & FontStyleBold; }
    bool IsItalic() const { return style_ & FontStyleItalic; }
    bool IsUnderline() const { return style_ & FontStyleUnderline; }
    bool IsStrikeout() const { return style_ & FontStyleStrikeout; }

    // Line spacing: ascent + descent + line gap of the font.
    float GetHeight() const;
    float Ascent() const;
    const PangoFontDescription* Description() const { return description_; }
    // How many distinct fonts have had their metrics loaded in this process:
    // each is loaded once, whichever Font object or thread asks.
    static std::size_t KnownMetricsCount();

private:
    void LoadMetrics() const;

    std::wstring face_;
    std::string family_;
    float size_;
    int style_;
    PangoFontDescription* description_;
    mutable float height_ = -1;
    mutable float ascent_ = 0;
};

}
