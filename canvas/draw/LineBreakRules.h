#pragma once
// Where a line of page text may break, by the rules browsers apply to Latin
// and CJK text with `overflow-wrap: break-word`: after a run of blanks,
// between CJK characters (and between CJK and other letters), after a hyphen
// inside a word; never before closing or after opening punctuation. The
// canvas wraps element text by these rules so that it breaks where a
// browser breaks the generated page.
#include <cstddef>
#include <string_view>
#include <vector>

bool IsBreakBlank(wchar_t c);
bool IsCjkCharacter(wchar_t c);
// Whether a line may break between text[at - 1] and text[at] (0 < at < size).
bool IsBreakOpportunity(std::wstring_view text, std::size_t at);
// The positions, in order, where the text may break; never 0 or its size.
std::vector<std::size_t> FindBreakOpportunities(std::wstring_view text);
