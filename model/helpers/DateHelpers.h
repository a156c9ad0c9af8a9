#pragma once
// Dates as text.
#include <cstdint>
#include <string>

// Reads a date and/or time the way a text value converts to a date: a date of
// three numbers ("2021-3-3", "2021/03/03", "2021.3.3", "2021年3月3日", or
// month/day/year such as "3/3/2021"; a two-digit year means 1930-2029), or
// month/day of this year ("3/3"), optionally followed by a time "h:m[:s]"
// with an optional AM/PM (also 上午/下午); a time alone belongs to
// 30 December 1899. The result is local seconds since 1970 with daylight
// saving decided by the system; *ok is 1 on success, 0 otherwise. A year of
// 1899 or earlier gives 0.
int64_t ParseDateTime(const std::wstring& text, int* ok);

// The local time now as "%Y/%m/%d %X".
std::wstring FormatNowDateTime();
