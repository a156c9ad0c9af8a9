#pragma once
// One line of text shaped by a drawing back-end for a font at a scale in a
// box of a size, kept by the draw object that shows it, so that later
// frames draw it without shaping it again (BaseDraw::ShapeText,
// DrawShapedText). It fits only the back-end that made it, and only while
// the text, the font, the scale and the box size are the ones it was
// shaped for.
#include <cstdint>
#include <string>

#include "model/CFontStyle.h"

class CShapedText {
public:
    CShapedText(const CShapedText&) = delete;
    CShapedText& operator=(const CShapedText&) = delete;
    virtual ~CShapedText() = default;

    bool Fits(std::uint64_t backEnd, const std::wstring& text, const CFontStyle& font, float scale, float width,
        float height) const
    {
        return backEnd == backEnd_ && scale == scale_ && width == width_ && height == height_ && font.size == size_
            && font.weight == weight_ && font.italic == italic_ && font.underline == underline_
            && font.lineThrough == lineThrough_ && font.family == family_ && text == text_;
    }

protected:
    CShapedText(std::uint64_t backEnd, const std::wstring& text, const CFontStyle& font, float scale, float width,
        float height)
        : backEnd_(backEnd), scale_(scale), width_(width), height_(height), size_(font.size), weight_(font.weight), italic_(font.italic),
          underline_(font.underline), lineThrough_(font.lineThrough), family_(font.family), text_(text)
    {
    }

private:
    std::uint64_t backEnd_;
    float scale_;
    float width_;
    float height_;
    std::int32_t size_;
    std::int32_t weight_;
    std::int32_t italic_;
    std::int32_t underline_;
    std::int32_t lineThrough_;
    std::wstring family_;
    std::wstring text_;
};
