#pragma once
#include <cstdint>

// Element kind codes. Kinds 2, 3, 4 and 7 behave exactly as Div.
struct ElemeKind {
    static constexpr std::int32_t Image = 0;
    static constexpr std::int32_t Div = 1;
    static constexpr std::int32_t Link = 5;
    static constexpr std::int32_t TextInput = 6;
    static constexpr std::int32_t Checkbox = 8;
    static constexpr std::int32_t Radio = 9;
    static constexpr std::int32_t TextArea = 10;
    static constexpr std::int32_t Button = 11;
    static constexpr std::int32_t Select = 12;
    static constexpr std::int32_t Template = 13;
    static constexpr std::int32_t I = 14;
    static constexpr std::int32_t B = 15;
    static constexpr std::int32_t S = 16;
    static constexpr std::int32_t Span = 17;
    static constexpr std::int32_t Em = 18;
    static constexpr std::int32_t Label = 19;
    static constexpr std::int32_t Ul = 20;
    static constexpr std::int32_t Li = 21;
    static constexpr std::int32_t Dl = 22;
    static constexpr std::int32_t Dd = 23;
    static constexpr std::int32_t Dt = 24;
    static constexpr std::int32_t Form = 25;
};

// How an element is placed in its row.
struct Arrangement {
    static constexpr std::int32_t Flow = 1;
    static constexpr std::int32_t FloatRight = 4;
};

// What an element's width follows (`CElemeBaseAttrModel::GetWidthSizing`).
struct WidthSizing {
    static constexpr int Shrink = 0;   // unit min: its content
    static constexpr int Stretch = 1;  // max or auto: its container
    static constexpr int Fixed = 2;
};
