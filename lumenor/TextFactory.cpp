/*
 * Creates text formats and layouts from the caller's UTF-16 strings. A family name is converted to
 * UTF-8, mapped to an installed family by the host if it can, and matched to a face; a layout is
 * then built on such a format. Both methods check their arguments first and write the output
 * pointer only on success.
 */
#include "lumenor/TextFactory.h"

#include "lumenor/FontLibrary.h"
#include "lumenor/Host.h"
#include "lumenor/TextFormat.h"
#include "lumenor/TextLayout.h"

namespace lumenor {
namespace {

constexpr std::size_t kFamilyCapacity = 256;

std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+4E2D becomes E4 B8 AD.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The installed family for the face the program names.
std::string InstalledFamily(const std::string& face)
{
    // The name is returned unchanged when there is no host, no resolver, or the resolver reports
    // failure.
    const LumenorHost* host = GetHost();
    char family[kFamilyCapacity] = {};
    if (host && host->resolveFace && host->resolveFace(face.c_str(), family, sizeof family))
        return family;
    return face;
}

}

bool TextFactory::CreateTextFormat(const char16_t* family, int weight, d2d::FontStyle style, d2d::FontStretch,
                                   float size, const char16_t*, IDWriteTextFormat** format)
{
    // Written as !(size > 0) so that a NaN size is refused along with zero and negative ones.
    if (!format || !family || !(size > 0) || weight < 1 || weight > 999)
        return false;
    const std::u16string name(family);
    FontFace* face = FontLibrary::Instance().Match(InstalledFamily(ToUtf8(name)), weight, style != d2d::FontStyle::Normal);
    if (!face)
        return false;
    *format = new TextFormat(name, face, weight, style, size);
    return true;
}

bool TextFactory::CreateTextLayout(const char16_t* text, std::uint32_t length, IDWriteTextFormat* format,
                                   float maxWidth, float maxHeight, IDWriteTextLayout** layout)
{
    // The cast gives null for a null format and for another implementation's, and both are
    // refused. Null text is accepted with length zero.
    auto* ours = dynamic_cast<TextFormat*>(format);
    if (!layout || !ours || (!text && length > 0))
        return false;
    *layout = new TextLayout(std::u16string(text ? text : u"", length), ours, maxWidth, maxHeight);
    return true;
}

}
