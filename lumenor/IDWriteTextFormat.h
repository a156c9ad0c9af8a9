/*
 * Interface of a text format. Alignment and wrapping can be changed after creation, while family,
 * weight, style and size can only be read; wrapping has no getter.
 */
#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorUnknown.h"

#include <string>

// Family, weight, style, size and alignment of text.
class IDWriteTextFormat : public LumenorUnknown {
public:
    virtual void SetTextAlignment(d2d::TextAlignment alignment) = 0;
    virtual d2d::TextAlignment GetTextAlignment() const = 0;
    virtual void SetWordWrapping(d2d::WordWrapping wrapping) = 0;
    virtual std::u16string GetFontFamilyName() const = 0;
    virtual int GetFontWeight() const = 0;
    virtual d2d::FontStyle GetFontStyle() const = 0;
    virtual float GetFontSize() const = 0;
};
