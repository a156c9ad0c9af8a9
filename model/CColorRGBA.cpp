/*
 * Builds colours from components or packed integers and turns them back into integers or CSS text.
 * The factories all go through FromRGBA, which marks the colour as set.
 */
#include "model/CColorRGBA.h"

#include <cwchar>

CColorRGBA CColorRGBA::FromRGBA(int red, int green, int blue, int alpha)
{
    CColorRGBA color;
    // Values wrap instead of clamping: 300 becomes 44.
    color.red = static_cast<std::uint8_t>(red & 0xFF);
    color.green = static_cast<std::uint8_t>(green & 0xFF);
    color.blue = static_cast<std::uint8_t>(blue & 0xFF);
    color.alpha = static_cast<std::uint8_t>(alpha & 0xFF);
    color.unset = 0;
    return color;
}

CColorRGBA CColorRGBA::FromPacked(std::uint64_t packed)
{
    // Bits above 31 are ignored.
    return FromRGBA(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
        static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 24) & 0xFF));
}

CColorRGBA CColorRGBA::FromColorRef(std::uint32_t colorRef, int alpha)
{
    return FromRGBA(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
        static_cast<int>((colorRef >> 16) & 0xFF), alpha);
}

std::uint64_t CColorRGBA::ToPacked() const
{
    // Widened before shifting, since an alpha of 128 or more shifted by 24 would not fit a 32-bit
    // int.
    return static_cast<std::uint64_t>(red) | static_cast<std::uint64_t>(green) << 8
        | static_cast<std::uint64_t>(blue) << 16 | static_cast<std::uint64_t>(alpha) << 24;
}

bool CColorRGBA::IsTransparent() const
{
    return unset == 0 && alpha == 0;
}

bool CColorRGBA::Equals(const CColorRGBA& other) const
{
    return alpha == other.alpha && red == other.red && green == other.green
        && blue == other.blue && unset == other.unset;
}

std::wstring CColorRGBA::ToCssString() const
{
    if (!IsSet())
        return {};
    // Tested before the hex forms, so any set colour with alpha 0 loses its red, green and blue
    // here.
    if (IsTransparent())
        return L"transparent";
    // The longest text is nine characters and a terminator: 255, 128, 0 with alpha 128 gives
    // "#ff800080".
    wchar_t text[16];
    if (alpha == 255)
        std::swprintf(text, 16, L"#%02x%02x%02x", red, green, blue);
    else
        std::swprintf(text, 16, L"#%02x%02x%02x%02x", red, green, blue, alpha);
    return text;
}
