#pragma once
// Text helpers every subsystem calls. Trimmed means white space removed at
// both ends; lower-cased means only the letters A-Z become a-z. Regular
// expressions use the ECMAScript grammar, must match the whole text and run
// on the text's system code-page (GB18030) form.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// --- Common rules ----------------------------------------------------------
std::wstring TrimText(const std::wstring& text);
// The text without any of the characters at either end.
std::wstring TrimChars(const std::wstring& text, std::wstring_view chars);
std::wstring LowerCaseAZ(const std::wstring& text);
// A switch value that is off: "0", the kind's own off word ("否", "锁定")
// or "false" compared as keywords are.
bool IsFalseWord(const std::wstring& text, const std::wstring& offWord);

// --- Validation ------------------------------------------------------------
// False also for a pattern that is not a valid expression.
bool RegexMatchWhole(const std::wstring& text, const std::string& pattern);
// Trims the text in place; 1 when it is set and not empty, else shows the
// message in the plain message box and gives 0.
int CheckNotEmpty(std::wstring* text, const std::wstring& message);

// --- Comparison ------------------------------------------------------------
// The comparison of names, keys and keywords typed by the user.
bool IsSameTextNoCase(const std::wstring& a, const std::wstring& b);
bool EndsWith(const std::wstring& text, const std::wstring& suffix, bool ignoreCase);
bool StartsWith(const std::wstring& text, const std::wstring& prefix, bool ignoreCase);
// 0-9, a-z, A-Z and "_".
bool IsIdentChar(wchar_t ch);

// --- Splitting, replacing and shaping ----------------------------------------
// 'a,,b' gives 'a', '', 'b'; ',a' gives '', 'a'; 'a,' gives only 'a'.
void SplitString(std::vector<std::wstring>& parts, const std::wstring& text, const std::wstring& separator,
                 bool trimParts);
// CR, LF or CR LF end a line; a trailing break adds no empty line.
void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines);
std::wstring RemoveLineBreaks(const std::wstring& text);
std::wstring RemoveWhitespace(const std::wstring& text);
std::wstring CapitalizeFirst(const std::wstring& text);
std::wstring CutAtFirstDot(const std::wstring& text);
// Every "@name" becomes the value, in the map's key order, in both texts.
// Every occurrence of from, left to right; an empty from changes nothing.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to);
void ReplaceAtParams(std::wstring& first, std::wstring& second, const std::map<std::wstring, std::wstring>& params);
// Puts a multi-line block where the marker stands, later lines indented like
// the first marker.
void ReplaceKeepIndent(std::wstring& text, const std::wstring& marker, const std::wstring& block);
// The base, else base + n ("%s%d", or "%s(%d)" with mode 1) for the first n
// from 1 such that the lower-cased name + suffix is not in the set.
std::wstring MakeUniqueName(const std::set<std::wstring>& names, const std::wstring& base, const std::wstring& suffix,
                            int mode);

// --- 8-bit text ------------------------------------------------------------
// The system code-page (GB18030) form.
std::string ToStdString(const std::wstring& text);
std::string ToLowerStd(const std::string& text);
