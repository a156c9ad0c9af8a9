#include "model/CUnitValue.h"

#include <cmath>
#include <cstdio>

namespace {

// The stored number as one signed value. The parser keeps the sign in the
// integer part and a positive fraction ("-3.25" is -3 and 0.25), while a
// length set from pixels may carry a negative fraction; "-0.5" has an integer
// part of 0 and only the value tells its sign.
double SignedNumber(const CUnitValue& length)
{
    const double fraction = std::fabs(static_cast<double>(length.fracPart));
    const bool negative = length.intPart < 0
        || (length.intPart == 0 && (length.value < 0.0f || length.fracPart < 0.0f));
    const double whole = static_cast<double>(length.intPart);
    return negative ? whole - fraction : whole + fraction;
}

// ".dddd" of a fraction in [0, 1): printed with six decimals, cut to four,
// trailing zeros dropped. Sets `carry` when the six-decimal text rounds up
// to 1, so the caller adds one to the whole part instead of printing "33.".
std::wstring FractionText(double fraction, bool& carry)
{
    carry = false;
    if (fraction <= 0.0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%f", fraction);
    if (text[0] != '0') {
        carry = true;
        return {};
    }
    std::string cut(text + 1, text + 6);
    while (!cut.empty() && cut.back() == '0')
        cut.pop_back();
    if (cut == ".")
        return {};
    return std::wstring(cut.begin(), cut.end());
}

}

void CUnitValue::Clear()
{
    *this = CUnitValue();
}

std::wstring CUnitValue::FormatNumber(int offset) const
{
    if (unit == UnitCode::Unset)
        return {};
    const double total = SignedNumber(*this) + offset;
    const double magnitude = std::fabs(total);
    long long whole = static_cast<long long>(std::floor(magnitude));
    bool carry = false;
    const std::wstring fraction = FractionText(magnitude - static_cast<double>(whole), carry);
    if (carry)
        ++whole;
    std::wstring text = (total < 0.0 && (whole != 0 || !fraction.empty())) ? L"-" : L"";
    text += std::to_wstring(whole);
    text += fraction;
    return text;
}

std::wstring CUnitValue::ToCssText(int offset) const
{
    switch (unit) {
    case UnitCode::Px:
    case UnitCode::Number:
        return FormatNumber(offset) + L"px";
    case UnitCode::Percent:
        return FormatNumber(offset) + L"%";
    case UnitCode::Max:
        return L"max";
    case UnitCode::None:
        return L"none";
    case UnitCode::Normal:
        return L"normal";
    case UnitCode::Auto:
        return L"auto";
    case UnitCode::Min:
        return L"min";
    default:
        return {};
    }
}

bool CUnitValue::Equals(const CUnitValue& other) const
{
    return value == other.value && pixel == other.pixel && unit == other.unit;
}
