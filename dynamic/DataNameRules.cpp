/*
 * Checks names by length and character class; "1abc" passes as a database name but not as a column
 * name, which must start with a letter.
 */
#include "dynamic/DataNameRules.h"

#include <algorithm>

#include "model/helpers/TextHelpers.h"

namespace {

constexpr std::size_t kDatabaseNameMin = 4;

bool IsAsciiLetter(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool AllIdentChars(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), IsIdentChar);
}

}

bool IsDataFieldName(const std::wstring& text)
{
    // The size test also guards text[0] against an empty string.
    return text.size() >= 2 && IsAsciiLetter(text[0]) && AllIdentChars(text);
}

bool IsDatabaseName(const std::wstring& text)
{
    return text.size() >= kDatabaseNameMin && AllIdentChars(text);
}
