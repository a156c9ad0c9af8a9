/*
 * Declares the factory that makes text formats and the one-line layouts built on them; a false
 * result means the output pointer was not written.
 */
#pragma once
#include "lumenor/IDWriteFactory.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class TextFactory : public RefCounted<IDWriteFactory> {
public:
    bool CreateTextFormat(const char16_t* family, int weight, d2d::FontStyle style, d2d::FontStretch stretch, float size,
                          const char16_t* locale, IDWriteTextFormat** format) override;
    bool CreateTextLayout(const char16_t* text, std::uint32_t length, IDWriteTextFormat* format, float maxWidth,
                          float maxHeight, IDWriteTextLayout** layout) override;
};

}
