/*
 * Converts between numbers and text. The integer parsers all end in ReadWholeInt, and ParseDouble
 * checks the shape before it converts; both leave the output alone on failure. The formatters trim
 * the fixed six decimals of to_wstring, and NumberToLetters builds letter names.
 */
#include "model/helpers/NumberHelpers.h"

#include "model/CPageData.h"
#include "platform/os/CodePage.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// "^-?\d+$" within the int range.
bool ReadWholeInt(const std::string& text, int* value)
{
    size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses an empty text and a lone minus sign.
    if (digits == text.size())
        return false;
    for (size_t i = digits; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    *value = int(parsed);
    return true;
}

// "^-?\d+.?\d*\d*$": digits, at most one other character (not a line break),
// digits.
bool MatchesLooseDecimal(const std::string& text)
{
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == start)
        return false;
    // The extra character need not be a point: "12a" passes and converts to 12, and "1e5" passes
    // and converts to 100000.
    if (i < text.size() && text[i] != '\n' && text[i] != '\r')
        ++i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i == text.size();
}

}

int ParseIntOr(const std::wstring& text, int fallback)
{
    // Relies on a failed parse leaving the value untouched.
    int value = fallback;
    TryParseInt(text, &value);
    return value;
}

int ParseIntChecked(const std::wstring& text, int* ok)
{
    int value = 0;
    *ok = TryParseInt(text, &value) ? 1 : 0;
    return value;
}

bool TryParseInt(const std::wstring& text, int* value)
{
    return ParseIntStd(os::ToAnsi(text), value);
}

bool ParseIntStd(const std::string& text, int* value)
{
    return ReadWholeInt(text, value);
}

bool ParseDouble(const std::wstring& text, float* value)
{
    std::string ansi = os::ToAnsi(text);
    if (!MatchesLooseDecimal(ansi))
        return false;
    float parsed = StdStringToFloat(ansi);
    // A run of digits too large for a float becomes infinity and is refused.
    if (!std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

float StdStringToFloat(const std::string& text)
{
    return float(std::strtod(text.c_str(), nullptr));
}

std::wstring FormatFloatCompact(float value)
{
    std::wstring text = std::to_wstring(value);
    // The point stops the loop, so zeros of the whole part survive: "100.000000" becomes "100."
    // and then "100".
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return text;
}

std::wstring FormatFloatKeepDecimal(float value)
{
    std::wstring text = std::to_wstring(value);
    TrimFloatZeros(text);
    return text;
}

void TrimFloatZeros(std::wstring& text)
{
    // The text must contain a decimal point, or "100" would shrink to "1". "2.000000" ends as
    // "2.0".
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text += L'0';
}

void NumberToLetters(int number, std::wstring& text, bool clearFirst)
{
    // A number out of range leaves the text as it was, even with clearFirst.
    if (number < 1 || number > kMaxTemplateNumber)
        return;
    if (clearFirst)
        text.clear();
    auto letter = [](int k) { return wchar_t(96 + k); };
    // Each 676 above the two-letter range adds a trailing "zz"; what is left
    // is named by one or two letters.
    int tails = number >= 702 ? (number - 702) / 676 + 1 : 0;
    number -= tails * 676;
    if (number <= 26) {
        text += letter(number);
    } else {
        // The low letter is written first: 28 gives "ba", and the 124 left from 800 gives "td", so
        // "tdzz" in full. A remainder of 0 stands for z, so 52 gives "zb".
        int high = number / 26;
        int low = number % 26;
        text += letter(low == 0 ? 26 : low);
        text += letter(high);
    }
    text.append(size_t(tails) * 2, L'z');
}
