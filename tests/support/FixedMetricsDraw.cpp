/*
 * Measurement is pure arithmetic on the characters and the font size, and images are
 * default-constructed holders. MeasureWrappedText hands everything but the cache key to WrapText.
 */
#include "FixedMetricsDraw.h"

#include "model/CFontStyle.h"

namespace tavrotest {

namespace {

bool IsWide(wchar_t c)
{
    return c >= 0x2E80;
}

}

std::unique_ptr<CD2DImageHolder> FixedMetricsDraw::LoadImageFile(const std::wstring& path)
{
    return std::make_unique<CD2DImageHolder>();
}

std::unique_ptr<CD2DImageHolder> FixedMetricsDraw::ImageFromGdiplus(std::unique_ptr<gfx::Bitmap> image, bool discardSource)
{
    return std::make_unique<CD2DImageHolder>();
}

CTextSize FixedMetricsDraw::MeasureWrappedText(std::vector<CTextLine>& lines, const std::wstring& text,
    const std::wstring& cacheKey, int maxWidth, CFontStyle* font, int& lineHeight, int textAlign)
{
    return WrapText(lines, text, maxWidth, font, lineHeight, textAlign);
}

bool FixedMetricsDraw::MeasureText(const std::wstring& text, CFontStyle* font, float size[2], bool useCache)
{
    // A null font or a size of zero or less falls back to kDefaultFontSize. At size 12, two Latin
    // letters and one CJK character measure 6 + 6 + 12 = 24 wide and 16 high.
    const int fontSize = font && font->size > 0 ? font->size : kDefaultFontSize;
    float width = 0.0f;
    for (wchar_t c : text)
        width += IsWide(c) ? static_cast<float>(fontSize) : static_cast<float>(fontSize) / 2.0f;
    size[0] = width;
    size[1] = static_cast<float>(fontSize + 4);
    return true;
}

}
