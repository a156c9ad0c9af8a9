/*
 * Checks which date texts are accepted, which are refused, and the layout of the current time as
 * text. Expected times are built with mktime, so they follow the local time zone of the machine,
 * as the parser's results must.
 */
#include "model/helpers/DateHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

namespace date_helpers_test {

int64_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date; 0
    // would shift summer dates by an hour in zones that have it.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(DateHelpers, AcceptedForms)
{
    // Slashed dates are read month first, so 3/4/2021 is 4 March, unless the first number cannot
    // be a month, as in 25/12/2021. The year 29 means 2029. The two 1899 rows succeed with time 0,
    // so 0 is no sign of failure and ok has to be checked.
    struct Case {
        const wchar_t* text;
        int64_t time;
    } cases[] = {
        {L"2021-3-3", Local(2021, 3, 3)},
        {L"2021/03/03 14:05:09", Local(2021, 3, 3, 14, 5, 9)},
        {L" 2021.3.3 14:05 ", Local(2021, 3, 3, 14, 5)},
        {L"2021年3月3日", Local(2021, 3, 3)},
        {L"3/4/2021", Local(2021, 3, 4)},
        {L"25/12/2021", Local(2021, 12, 25)},
        {L"1/2/29", Local(2029, 1, 2)},
        {L"2024-2-29 2:30 PM", Local(2024, 2, 29, 14, 30)},
        {L"2024-2-29 下午2:30", Local(2024, 2, 29, 14, 30)},
        {L"1899-12-31", 0},
        {L"14:05", 0},  // a time alone falls on 30 December 1899
    };
    for (const Case& c : cases) {
        int ok = 0;
        EXPECT_EQ(ParseDateTime(c.text, &ok), c.time) << c.text;
        EXPECT_EQ(ok, 1) << c.text;
    }
}

TEST(DateHelpers, RefusedForms)
{
    for (const wchar_t* text : {L"", L"abc", L"2021-2-29", L"2021-13-1", L"2021-1-1 25:00", L"2021-1-1x", L"12",
                                L"2021-1-1 13:00 PM", L"1.5"}) {
        // Starting from 1 proves that the parser itself clears the flag on refusal.
        int ok = 1;
        ParseDateTime(text, &ok);
        EXPECT_EQ(ok, 0) << text;
    }
}

TEST(DateHelpers, NowHasTheDateThenTheTime)
{
    tavrotest::ScopedEnv tz("TZ", "UTC");
    // Makes the C library pick up the changed TZ variable.
    tzset();
    std::wstring now = FormatNowDateTime();
    ASSERT_EQ(now.size(), 19u) << now;
    EXPECT_EQ(now[4], L'/');
    EXPECT_EQ(now[7], L'/');
    EXPECT_EQ(now[10], L' ');
    EXPECT_EQ(now[13], L':');
}

}
