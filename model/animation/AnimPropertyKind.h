#pragma once
// The animatable properties and their kind codes, which the stored
// keyframes keep.
#include <cstdint>
#include <string>

struct AnimPropertyKind {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t Opacity = 1;
    static constexpr std::int32_t BackgroundColor = 2;
    static constexpr std::int32_t TranslateX = 3;
    static constexpr std::int32_t TranslateY = 4;
    static constexpr std::int32_t ScaleX = 5;
    static constexpr std::int32_t ScaleY = 6;
    static constexpr std::int32_t SkewX = 7;
    static constexpr std::int32_t SkewY = 8;
    static constexpr std::int32_t Rotate = 9;
};

// The kind of a property name (trimmed, compared without regard to case);
// None for any other name.
std::int32_t GetAnimPropertyKind(const std::wstring& name);
