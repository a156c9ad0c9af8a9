/*
 * Describes how text is to look: a family name, the face matched for it, weight, style and size,
 * fixed at construction, plus an alignment that can change later. Layouts read the alignment back
 * through the getter.
 */
#pragma once
#include "lumenor/FontFace.h"
#include "lumenor/IDWriteTextFormat.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class TextFormat : public RefCounted<IDWriteTextFormat> {
public:
    TextFormat(std::u16string family, FontFace* face, int weight, d2d::FontStyle style, float size)
        : family_(std::move(family)), face_(face), weight_(weight), style_(style), size_(size)
    {
    }
    void SetTextAlignment(d2d::TextAlignment alignment) override { alignment_ = alignment; }
    d2d::TextAlignment GetTextAlignment() const override { return alignment_; }
    /* Ignored, as layouts hold a single line. */
    void SetWordWrapping(d2d::WordWrapping) override {}
    std::u16string GetFontFamilyName() const override { return family_; }
    int GetFontWeight() const override { return weight_; }
    d2d::FontStyle GetFontStyle() const override { return style_; }
    float GetFontSize() const override { return size_; }

    FontFace* Face() const { return face_; }
    bool Italic() const { return style_ != d2d::FontStyle::Normal; }

private:
    std::u16string family_;
    /* Borrowed: the format never frees the face, which must outlive it. */
    FontFace* face_;
    int weight_;
    d2d::FontStyle style_;
    float size_;
    d2d::TextAlignment alignment_ = d2d::TextAlignment::Leading;
};

}
