/*
 * Turns a query value into text by testing each stored type in turn.
 */
#include "storelink/SQLValue.h"

#include <charconv>

std::wstring SQLValue::ToText() const
{
    if (const std::int64_t* number = Integer())
        return std::to_wstring(*number);
    if (const double* number = Real()) {
        // Enough room: a double's shortest form takes at most 24 characters.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
        return std::wstring(buffer, end);
    }
    if (const std::wstring* text = Text())
        return *text;
    return std::wstring();
}
