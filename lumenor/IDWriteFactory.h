#pragma once
#include "lumenor/IDWriteTextFormat.h"
#include "lumenor/IDWriteTextLayout.h"
#include "lumenor/LumenorUnknown.h"

#include <cstdint>

class IDWriteFactory : public LumenorUnknown {
public:
    // family and locale: UTF-16; weight 1 to 999. False when no face can be
    // resolved or the size is not positive.
    virtual bool CreateTextFormat(const char16_t* family, int weight, d2d::FontStyle style, d2d::FontStretch stretch,
                                  float size, const char16_t* locale, IDWriteTextFormat** format) = 0;
    virtual bool CreateTextLayout(const char16_t* text, std::uint32_t length, IDWriteTextFormat* format,
                                  float maxWidth, float maxHeight, IDWriteTextLayout** layout) = 0;
};
