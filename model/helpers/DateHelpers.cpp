/*
 * Turns date and time text into local seconds since 1970, and formats the current moment as text.
 * ParseDateTime trims the text and walks one Scanner through it: ReadDate goes first, ReadTime
 * reads what follows, and anything still unread at the end makes the whole text fail. Both readers
 * fill the same DateParts, so a part that was not given keeps its default. The position ReadDate
 * leaves behind tells a text without a date (back at the start) from an impossible date (moved
 * on).
 */
#include "model/helpers/DateHelpers.h"

#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"

#include <ctime>
#include <optional>
#include <vector>

namespace {

struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A small scanner over the text: numbers and the separators between them.
class Scanner {
public:
    // Keeps a reference, so the string must outlive the scanner.
    explicit Scanner(const std::wstring& text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    void SkipBlanks()
    {
        while (!AtEnd() && (text_[pos_] == L' ' || text_[pos_] == L'\t'))
            ++pos_;
    }
    bool Take(wchar_t ch)
    {
        if (AtEnd() || text_[pos_] != ch)
            return false;
        ++pos_;
        return true;
    }
    bool TakeWord(const std::wstring& word)
    {
        if (!StartsWith(text_.substr(pos_), word, true))
            return false;
        pos_ += word.size();
        return true;
    }
    // Up to five digits; the count of digits read goes to *digits.
    std::optional<int> Number(int* digits)
    {
        size_t start = pos_;
        int value = 0;
        // Stopping at five digits keeps the value far from int overflow; a sixth digit stays
        // unread.
        while (!AtEnd() && text_[pos_] >= L'0' && text_[pos_] <= L'9' && pos_ - start < 5)
            value = value * 10 + (text_[pos_++] - L'0');
        *digits = int(pos_ - start);
        if (*digits == 0)
            return std::nullopt;
        return value;
    }
    size_t Position() const { return pos_; }
    void Rewind(size_t pos) { pos_ = pos; }

private:
    const std::wstring& text_;
    size_t pos_ = 0;
};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool ValidDate(int year, int month, int day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // 29 February passes only in a leap year: the limit is 28 + 1 in 2020 and 28 in 2021.
    return day <= kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int ExpandYear(int year, int digits)
{
    // Only one or two digits are expanded: 29 gives 2029 and 30 gives 1930, while "029" stays 29
    // and is refused by ValidDate.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

int CurrentYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool TakeDateSeparator(Scanner& in, wchar_t* separator)
{
    for (wchar_t ch : {L'-', L'/', L'.', L'年', L'月'}) {
        if (in.Take(ch)) {
            *separator = ch;
            return true;
        }
    }
    return false;
}

// Numbers with their digit counts, read as long as date separators join them.
bool ReadDate(Scanner& in, DateParts& parts)
{
    size_t start = in.Position();
    std::vector<std::pair<int, int>> numbers;
    wchar_t separator = 0;
    int digits = 0;
    while (numbers.size() < 3) {
        auto number = in.Number(&digits);
        if (!number)
            break;
        numbers.push_back({*number, digits});
        if (numbers.size() == 3 || !TakeDateSeparator(in, &separator))
            break;
    }
    in.Take(L'日');
    // Two numbers make a date only with a date-like separator, so that a
    // decimal number such as "1.5" is not taken for one.
    bool twoNumberForm = numbers.size() == 2 && (separator == L'/' || separator == L'-');
    // A lone number, as in "12:30", also ends here; the rewind gives its digits back for ReadTime.
    if (numbers.size() < 2 || separator == 0 || (numbers.size() == 2 && !twoNumberForm)) {
        in.Rewind(start);
        return false;
    }
    if (numbers.size() == 2) {
        parts.year = CurrentYear();
        parts.month = numbers[0].first;
        parts.day = numbers[1].first;
    } else if (numbers[0].second > 2) {
        parts.year = numbers[0].first;
        parts.month = numbers[1].first;
        parts.day = numbers[2].first;
    } else {
        // Month first is tried before day first: 3/4/21 is 4 March 2021, while 13/2/2021 has no
        // month 13 and becomes 13 February.
        parts.year = ExpandYear(numbers[2].first, numbers[2].second);
        parts.month = numbers[0].first;
        parts.day = numbers[1].first;
        // Day before month when month first cannot be a date.
        if (!ValidDate(parts.year, parts.month, parts.day))
            std::swap(parts.month, parts.day);
    }
    // An impossible date such as 2021-2-30 returns false without a rewind, which ParseDateTime
    // takes as failure of the whole text.
    return ValidDate(parts.year, parts.month, parts.day);
}

bool TakeHalfDay(Scanner& in, bool* pm)
{
    *pm = in.TakeWord(L"PM") || in.TakeWord(L"下午");
    return *pm || in.TakeWord(L"AM") || in.TakeWord(L"上午");
}

bool ReadTime(Scanner& in, DateParts& parts)
{
    bool pm = false;
    bool halfDay = TakeHalfDay(in, &pm);
    in.SkipBlanks();
    int digits = 0;
    auto hour = in.Number(&digits);
    if (!hour || !in.Take(L':'))
        return false;
    auto minute = in.Number(&digits);
    if (!minute)
        return false;
    // Seconds default to 0, but a second colon must have a number after it, so "10:30:" fails.
    std::optional<int> second = 0;
    if (in.Take(L':') && !(second = in.Number(&digits)))
        return false;
    size_t beforeSuffix = in.Position();
    in.SkipBlanks();
    // One marker counts, in front or behind. If one was read in front, none is tried here, so the
    // PM of "AM 3:00 PM" stays unread and the parse fails.
    if (halfDay || !TakeHalfDay(in, &pm))
        in.Rewind(beforeSuffix);
    else
        halfDay = true;
    int h = *hour;
    if (halfDay) {
        if (h < 1 || h > 12)
            return false;
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM
        // gives 12 and 3 PM gives 15.
        h = (h % 12) + (pm ? 12 : 0);
    }
    if (h > 23 || *minute > 59 || *second > 59)
        return false;
    // Stored only after every check, so a failed time leaves the parts at midnight.
    parts.hour = h;
    parts.minute = *minute;
    parts.second = *second;
    return true;
}

}

int64_t ParseDateTime(const std::wstring& text, int* ok)
{
    *ok = 0;
    std::wstring trimmed = TrimText(text);
    Scanner in(trimmed);
    DateParts parts;
    bool hasDate = ReadDate(in, parts);
    if (!hasDate && in.Position() != 0)
        return 0;
    in.SkipBlanks();
    size_t timeStart = in.Position();
    bool hasTime = !in.AtEnd() && ReadTime(in, parts);
    if (!hasTime)
        in.Rewind(timeStart);
    in.SkipBlanks();
    if ((!hasDate && !hasTime) || !in.AtEnd())
        return 0;
    *ok = 1;
    // Success is already set at this point: "12:30" alone reports *ok as 1 with a result of 0.
    if (parts.year <= 1899)
        return 0;
    std::tm local{};
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}

std::wstring FormatNowDateTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    size_t length = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %X", &local);
    return os::FromAnsi(std::string(buffer, length));
}
