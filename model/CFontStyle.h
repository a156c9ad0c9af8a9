#pragma once
#include <cstdint>
#include <string>

#include "model/CColorRGBA.h"
#include "model/CUnitValue.h"

// Font weight codes below zero; any other value is the numeric weight.
struct FontWeight {
    static constexpr std::int32_t Unset = -1;
    static constexpr std::int32_t Inherit = -2;
    static constexpr std::int32_t Normal = -3;
    static constexpr std::int32_t Bold = -4;
};

// Text alignment codes (the keyword bits of PositionKey).
struct TextAlign {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t Left = 1;
    static constexpr std::int32_t Right = 4;
    static constexpr std::int32_t Center = 16;
};

// A font of an element or a page; -1 marks an unset field. Copying copies
// every field.
struct CFontStyle {
    std::wstring family;
    std::int32_t size = -1;  // pixels
    std::int32_t weight = FontWeight::Unset;
    std::int32_t italic = -1;
    std::int32_t underline = -1;
    std::int32_t lineThrough = -1;
    CColorRGBA color;
    std::int32_t opacity = 100;  // percent
    std::int32_t alignment = TextAlign::None;
    CUnitValue lineHeight;
};
