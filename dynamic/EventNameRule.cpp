/*
 * Tests a name one character at a time: "a1" and "_x" pass, while "a", "1a" and an empty text
 * fail.
 */
#include "dynamic/EventNameRule.h"

#include "model/helpers/TextHelpers.h"

bool IsEventWordName(const std::wstring& text)
{
    if (text.size() < 2)
        return false;
    const wchar_t first = text[0];
    if (!((first >= L'a' && first <= L'z') || (first >= L'A' && first <= L'Z') || first == L'_'))
        return false;
    for (wchar_t ch : text)
        if (!IsIdentChar(ch))
            return false;
    return true;
}
