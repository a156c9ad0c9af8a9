/*
 * Trims, compares, splits and replaces text for the rest of the model code. The functions keep no
 * state between calls. Trimming rests on one fixed white space test and wide-text case folding on
 * A to Z alone, so neither depends on the locale, and IsSameTextNoCase combines the two. The regex
 * match, RemoveLineBreaks and ToStdString go through the ANSI conversion instead of working on the
 * wide text alone.
 */
#include "model/helpers/TextHelpers.h"

#include "platform/os/CodePage.h"
#include "platform/os/UserPrompt.h"

#include <cctype>
#include <cwctype>
#include <regex>

namespace {

// The set is fixed: tab to carriage return and the blank below 0x80, and the listed codes above
// it. A character outside it, such as 0x200B, stops a trim.
bool IsWhiteSpace(wchar_t ch)
{
    if (ch < 0x80)
        return ch == L' ' || (ch >= L'\t' && ch <= L'\r');
    switch (ch) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return ch >= 0x2000 && ch <= 0x200A;
    }
}

// Accented and other letters stay as they are, so two texts that differ in the case of such a
// letter do not compare equal.
wchar_t LowerAZ(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') ? wchar_t(ch - L'A' + L'a') : ch;
}

}

std::wstring TrimText(const std::wstring& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // For text of white space only, `begin` runs up to `end`, the second loop does not start and
    // the result is empty.
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::wstring TrimChars(const std::wstring& text, std::wstring_view chars)
{
    const size_t first = text.find_first_not_of(chars);
    if (first == std::wstring::npos)
        return {};
    // A kept character exists at this point, so the backward search cannot fail. Trimming "-" from
    // "--ab-" finds 2 and 3 and takes two characters, "ab".
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

bool IsFalseWord(const std::wstring& text, const std::wstring& offWord)
{
    // Only the word "false" is compared trimmed and without case: " False " counts, while " 0"
    // does not.
    return text == L"0" || text == offWord || IsSameTextNoCase(text, L"false");
}

std::wstring LowerCaseAZ(const std::wstring& text)
{
    std::wstring lower = text;
    for (wchar_t& ch : lower)
        ch = LowerAZ(ch);
    return lower;
}

bool RegexMatchWhole(const std::wstring& text, const std::string& pattern)
{
    // The pattern must cover the whole text, and it sees the converted narrow characters. A
    // malformed pattern throws when the regex is built and is reported as no match.
    try {
        return std::regex_match(os::ToAnsi(text), std::regex(pattern, std::regex::ECMAScript));
    } catch (const std::regex_error&) {
        return false;
    }
}

int CheckNotEmpty(std::wstring* text, const std::wstring& message)
{
    // The trimmed text is written back to the caller, even when nothing is left of it. A null
    // pointer leads to the same prompt and 0 as an empty text.
    if (text) {
        *text = TrimText(*text);
        if (!text->empty())
            return 1;
    }
    os::AskUser({message, L"", os::kPromptOk, os::PromptStyle::Plain});
    return 0;
}

bool IsSameTextNoCase(const std::wstring& a, const std::wstring& b)
{
    return LowerCaseAZ(TrimText(a)) == LowerCaseAZ(TrimText(b));
}

bool EndsWith(const std::wstring& text, const std::wstring& suffix, bool ignoreCase)
{
    // Must come before the subtraction, which would wrap around for a suffix longer than the text.
    // An empty suffix matches any text.
    if (text.size() < suffix.size())
        return false;
    std::wstring tail = text.substr(text.size() - suffix.size());
    return ignoreCase ? LowerCaseAZ(tail) == LowerCaseAZ(suffix) : tail == suffix;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix, bool ignoreCase)
{
    if (text.size() < prefix.size())
        return false;
    std::wstring head = text.substr(0, prefix.size());
    return ignoreCase ? LowerCaseAZ(head) == LowerCaseAZ(prefix) : head == prefix;
}

bool IsIdentChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || ch == L'_';
}

void SplitString(std::vector<std::wstring>& parts, const std::wstring& text, const std::wstring& separator,
                 bool trimParts)
{
    // An empty separator would be found at `start` each time and the loop would never advance.
    if (text.empty() || separator.empty())
        return;
    auto shape = [trimParts](const std::wstring& part) { return trimParts ? TrimText(part) : part; };
    size_t start = 0;
    // Parts are appended to what the vector already holds. "a,,b" gives "a", "" and "b", but
    // "a,b," gives only "a" and "b", as the loop ends once `start` reaches the end of the text.
    while (start < text.size()) {
        size_t found = text.find(separator, start);
        if (found == std::wstring::npos) {
            parts.push_back(shape(text.substr(start)));
            return;
        }
        parts.push_back(shape(text.substr(start, found - start)));
        start = found + separator.size();
    }
}

void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines)
{
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t ch = text[i];
        if (ch != L'\r' && ch != L'\n') {
            line += ch;
            continue;
        }
        // Skips the second half of a CR LF pair so that it ends one line, not two. A lone CR or LF
        // also ends a line.
        if (ch == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        lines.push_back(line);
        line.clear();
    }
    // Text after the last break still counts as a line, while a closing break adds no empty one.
    if (!line.empty())
        lines.push_back(line);
}

std::wstring RemoveLineBreaks(const std::wstring& text)
{
    std::string ansi = os::ToAnsi(text);
    std::erase_if(ansi, [](char ch) { return ch == '\r' || ch == '\n'; });
    return os::FromAnsi(ansi);
}

std::wstring RemoveWhitespace(const std::wstring& text)
{
    std::wstring kept = text;
    // These four characters go everywhere in the text; other white space, such as 0xA0, is removed
    // by the trim at the ends only.
    std::erase_if(kept, [](wchar_t ch) { return ch == L'\r' || ch == L'\n' || ch == L'\t' || ch == L' '; });
    return TrimText(kept);
}

std::wstring CapitalizeFirst(const std::wstring& text)
{
    std::wstring shaped = text;
    if (!shaped.empty() && shaped[0] >= L'a' && shaped[0] <= L'z')
        shaped[0] = wchar_t(shaped[0] - L'a' + L'A');
    return shaped;
}

std::wstring CutAtFirstDot(const std::wstring& text)
{
    // Without a dot the search gives npos and the whole text is returned; "a.b.c" gives "a".
    return text.substr(0, text.find(L'.'));
}

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop
    // forever: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void ReplaceAtParams(std::wstring& first, std::wstring& second, const std::map<std::wstring, std::wstring>& params)
{
    // Names are handled in the map's sorted order on the text as changed so far, so an inserted
    // value holding "@" and a later name is expanded too.
    for (const auto& [name, value] : params) {
        ReplaceAll(first, L"@" + name, value);
        ReplaceAll(second, L"@" + name, value);
    }
}

void ReplaceKeepIndent(std::wstring& text, const std::wstring& marker, const std::wstring& block)
{
    size_t at = marker.empty() ? std::wstring::npos : text.find(marker);
    if (at == std::wstring::npos)
        return;
    // Collected walking backwards, so a mixed run of blanks and tabs comes
    // out reversed, as the generated code has always had it.
    std::wstring indent;
    for (size_t i = at; i > 0 && (text[i - 1] == L' ' || text[i - 1] == L'\t'); --i)
        indent += text[i - 1];
    std::vector<std::wstring> lines;
    SplitLines(block, lines);
    std::wstring replacement;
    // The first line gets no indent because the blanks before the marker stay in the text. With
    // two blanks before the marker, the lines "a" and "b" give "a", a line break and "b" behind
    // two blanks.
    for (size_t i = 0; i < lines.size(); ++i)
        replacement += (i == 0 ? L"" : indent) + lines[i] + L"\r\n";
    // Trimming drops the last line break. Every marker is replaced, with the indent measured at
    // the first one; an empty block just removes them.
    ReplaceAll(text, marker, TrimText(replacement));
}

std::wstring MakeUniqueName(const std::set<std::wstring>& names, const std::wstring& base, const std::wstring& suffix,
                            int mode)
{
    std::wstring candidate = base;
    // `names` must hold lower-case entries with their suffix, as the lookup is lower-cased. With
    // "page.htm" and "page1.htm" taken, base "Page" and suffix ".htm" give "Page2", or "Page(1)"
    // in mode 1. The result lacks the suffix and is not added to the set.
    for (int counter = 1; names.count(LowerCaseAZ(candidate + suffix)); ++counter)
        candidate = mode == 1 ? base + L"(" + std::to_wstring(counter) + L")" : base + std::to_wstring(counter);
    return candidate;
}

std::string ToStdString(const std::wstring& text)
{
    return os::ToAnsi(text);
}

std::string ToLowerStd(const std::string& text)
{
    std::string lower = text;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}
