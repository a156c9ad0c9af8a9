#pragma once
// Numbers as text: checked parsing, compact formatting and letter names.
#include <string>

struct CPageData;

// --- Parsing -----------------------------------------------------------------
// The integer forms accept exactly "^-?\d+$" within the 32-bit range; a
// longer number such as 99999999999 is refused, not wrapped.
int ParseIntOr(const std::wstring& text, int fallback);
// The value and *ok = 1, or 0 and *ok = 0.
int ParseIntChecked(const std::wstring& text, int* ok);
// Stores the value and gives true; false leaves the target unchanged.
bool TryParseInt(const std::wstring& text, int* value);
bool ParseIntStd(const std::string& text, int* value);
// Accepts "^-?\d+.?\d*\d*$" ("." meaning any character) and stores the
// leading decimal number the C library reads, so '12a5' stores 12; a value
// beyond the float range is refused.
bool ParseDouble(const std::wstring& text, float* value);
// The C library's reading of a leading decimal number, narrowed to float.
float StdStringToFloat(const std::string& text);

// --- Formatting ----------------------------------------------------------------
// "%f" without trailing zeros or point: 2 -> '2', 1.5 -> '1.5'.
std::wstring FormatFloatCompact(float value);
// "%f" keeping one decimal: 2 -> '2.0', 1.5 -> '1.5'.
std::wstring FormatFloatKeepDecimal(float value);
// Removes trailing "0"s; a text then ending with "." gets one "0" back.
void TrimFloatZeros(std::wstring& text);

// --- Letter names ----------------------------------------------------------------
// The greatest template number a project keeps: larger stored numbers are
// brought down to it on load, and numbering never passes it, so letter names
// stay short.
constexpr int kMaxTemplateNumber = 99999;

// Short unique names for sequence numbers: 1 'a' ... 26 'z', 27 'aa', 28 'ba',
// 676 'zz', 702 'zzz'. Numbers below 1 or above kMaxTemplateNumber leave the
// text as it was.
void NumberToLetters(int number, std::wstring& text, bool clearFirst);

