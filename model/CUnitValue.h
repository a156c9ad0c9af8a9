#pragma once
#include <cstdint>
#include <string>

// Unit codes of a CSS length.
struct UnitCode {
    static constexpr std::int32_t Unset = 0;
    static constexpr std::int32_t Px = 1;
    static constexpr std::int32_t Percent = 2;
    static constexpr std::int32_t Max = 3;     // fill the container
    static constexpr std::int32_t Number = 4;  // entered without a unit, written as px
    static constexpr std::int32_t None = 5;
    static constexpr std::int32_t Normal = 6;
    static constexpr std::int32_t Auto = 7;
    static constexpr std::int32_t Min = 8;     // shrink to content
};

// A CSS length: five 32-bit words in this order. The pixel value is what
// layout reads; value, integer part and fraction part describe the number in
// its own unit (50 for 50%). Code tests "unset" by the unit alone.
class CUnitValue {
public:
    float pixel = 0.0f;
    float value = 0.0f;
    std::int32_t intPart = 0;
    float fracPart = 0.0f;
    std::int32_t unit = UnitCode::Unset;

    void Clear();
    bool IsUnset() const { return unit == UnitCode::Unset; }

    // The number with `offset` added, as CSS writes it: up to four decimals,
    // trailing zeros dropped; empty for an unset length.
    std::wstring FormatNumber(int offset = 0) const;
    std::wstring ToCssText(int offset = 0) const;

    // Value, pixel value and unit; the split into parts is not compared.
    bool Equals(const CUnitValue& other) const;
};
