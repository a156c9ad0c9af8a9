/*
 * Decides wrapping by looking at the two characters on either side of a position, plus one more
 * before a hyphen. The tests in IsBreakOpportunity run in order of priority and the first that
 * matches settles the answer: blanks, then forbidden punctuation, then CJK, then hyphens.
 * FindBreakOpportunities puts the same question to each inner position, so both functions agree.
 * Nothing is kept between calls.
 */
#include "canvas/draw/LineBreakRules.h"

#include <cwctype>

namespace {

// Closing punctuation, small kana and iteration marks: a line never starts
// with one of them.
constexpr std::wstring_view kNoBreakBefore = L",.:;?!)]}%\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01"
                                             L"\uFF09\uFF3D\uFF5D\u3015\u3009\u300B\u300D\u300F\u3011\u3019\u3017"
                                             L"\u301F\u2019\u201D\uFF60\u00BB\u30FD\u30FE\u30FC\u30A1\u30A3\u30A5"
                                             L"\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u3041\u3043"
                                             L"\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u3005"
                                             L"\u303B\u2026\u2025\u30FB\u00B7\uFF5E\u301C";
// Opening punctuation: a line never ends with one of them.
constexpr std::wstring_view kNoBreakAfter = L"([{\uFF08\uFF3B\uFF5B\u3014\u3008\u300A\u300C\u300E\u3010\u3018"
                                            L"\u3016\u301D\u2018\u201C\uFF5F\u00AB";

bool In(std::wstring_view set, wchar_t c)
{
    return set.find(c) != std::wstring_view::npos;
}

bool IsHyphen(wchar_t c)
{
    return c == L'-' || c == L'\u2010';
}

}

bool IsBreakBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsCjkCharacter(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsBreakOpportunity(std::wstring_view text, std::size_t at)
{
    if (at == 0 || at >= text.size())
        return false;
    const wchar_t before = text[at - 1];
    const wchar_t after = text[at];
    // Refusing a break in front of a blank moves it to the end of the run: in "a  b" positions 1
    // and 2 are refused and 3 is accepted.
    if (IsBreakBlank(after))
        return false;
    if (IsBreakBlank(before))
        return true;
    // Must come before the CJK test, because the ranges there also contain CJK punctuation: an
    // ideograph followed by U+3002 would otherwise be split from its full stop.
    if (In(kNoBreakBefore, after) || In(kNoBreakAfter, before))
        return false;
    if (IsCjkCharacter(before) || IsCjkCharacter(after))
        return true;
    // "well-known" may break after its hyphen; "-1" and "a -b" may not.
    return IsHyphen(before) && at >= 2 && !IsBreakBlank(text[at - 2]) && !IsHyphen(text[at - 2])
        && std::iswalpha(static_cast<wint_t>(after));
}

std::vector<std::size_t> FindBreakOpportunities(std::wstring_view text)
{
    std::vector<std::size_t> breaks;
    for (std::size_t at = 1; at < text.size(); ++at)
        if (IsBreakOpportunity(text, at))
            breaks.push_back(at);
    return breaks;
}
