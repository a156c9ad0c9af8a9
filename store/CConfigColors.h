#pragma once
#include <cstdint>

// Line style codes of the overlays.
struct LineStyle {
    static constexpr std::int32_t Solid = 0;
    static constexpr std::int32_t Dashed = 1;
    static constexpr std::int32_t Dotted = 2;
    static constexpr std::int32_t DashDot = 3;
};

// Colours and line styles of the overlays the design canvas draws: margin,
// padding, box and position overlays, guide lines, default and drawn
// borders, and the outline of elements being moved.
struct CConfigColors {
    struct Argb {
        std::uint8_t a = 0;
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        bool operator==(const Argb&) const = default;
    };
    // Only the guide line colour is kept as four ints.
    struct ArgbInt {
        std::int32_t a = 0;
        std::int32_t r = 0;
        std::int32_t g = 0;
        std::int32_t b = 0;
        bool operator==(const ArgbInt&) const = default;
    };

    std::int32_t marginShown = 1;
    Argb marginColor{128, 76, 255, 0};
    std::int32_t paddingShown = 1;
    Argb paddingColor{120, 248, 200, 160};
    std::int32_t boxShown = 1;
    Argb boxColor{120, 248, 200, 160};
    std::int32_t positionShown = 1;
    Argb positionColor{255, 255, 144, 124};
    ArgbInt guideColor{255, 16, 224, 224};
    std::int32_t guideWidth = 1;
    std::int32_t guideStyle = LineStyle::Solid;
    std::int32_t defaultBorderShown = 1;
    std::int32_t defaultBorderStyle = LineStyle::DashDot;
    Argb defaultBorderColor{255, 18, 150, 219};
    std::int32_t drawnBorderStyle = LineStyle::DashDot;
    Argb drawnBorderColor{255, 255, 22, 146};
    std::int32_t moveBorderStyle = LineStyle::DashDot;
    Argb moveBorderColor{255, 18, 150, 219};
    Argb moveFillColor{100, 18, 150, 219};
    // Not kept in the settings file, which stays as it is: the dashed design
    // outline of border-less boxes, and the colour of the selection frame
    // and its handles.
    std::int32_t outlineShown = 1;
    Argb handleColor{255, 18, 150, 219};

    bool operator==(const CConfigColors&) const = default;
};
