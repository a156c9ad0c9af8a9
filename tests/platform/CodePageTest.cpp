#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <thread>

namespace code_page_test {

TEST(CodePage, ChineseAndAsciiRoundTrip)
{
    const std::wstring text = L"页面 Page 宋体 微软雅黑 默认值 123";
    std::string bytes = os::ToAnsi(text);
    EXPECT_EQ(os::FromAnsi(bytes), text);
    // "中" is D6 D0 in GBK.
    EXPECT_EQ(os::ToAnsi(L"中"), std::string("\xD6\xD0"));
    EXPECT_EQ(os::ToAnsi(L"abc"), "abc");
}

// Characters outside GBK keep their own GB18030 bytes and come back.
TEST(CodePage, CharactersOutsideGbkRoundTrip)
{
    const std::wstring text = L"\u00A9 \u2122 \u2022 \u00AB \u00BB \U0001F600 \U00020000\u00A0x";
    const std::string bytes = os::ToAnsi(text);
    EXPECT_EQ(bytes.substr(0, 5), "\x81\x30\x84\x38 ");
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(os::FromAnsi(bytes), text);
    // A four-byte sequence cut short: its lead is bad, the rest read afresh.
    EXPECT_EQ(os::FromAnsi(std::string("a\x81\x30")), L"a?0");
}

TEST(CodePage, InvalidBytesBecomeQuestionMarks)
{
    EXPECT_EQ(os::FromAnsi(std::string("x\xFFy")), L"x?y");
    // A lead byte at the end of the text has no trail byte.
    EXPECT_EQ(os::FromAnsi(std::string("ab\xD6")), L"ab?");
    EXPECT_EQ(os::ToAnsi(L""), "");
    EXPECT_EQ(os::FromAnsi(""), L"");
}

TEST(CodePage, ConvertersArePerThread)
{
    std::wstring results[4];
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&results, i] {
            for (int n = 0; n < 200; ++n)
                results[i] = os::FromAnsi(os::ToAnsi(L"并发转换" + std::to_wstring(i)));
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(results[i], L"并发转换" + std::to_wstring(i));
}

}

namespace code_page_test {

TEST(CodePage, Utf8RoundTripAndMalformedInput)
{
    const std::wstring text = L"a\u00e9中\U0001F600";
    EXPECT_EQ(os::ToUtf8(text), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(os::FromUtf8(os::ToUtf8(text)), text);
    struct Case {
        std::string bytes;
        std::wstring expected;
    } cases[] = {
        {"\xC3", L"\uFFFD"},                 // truncated sequence
        {"\xC0\xAF", L"\uFFFD\uFFFD"},       // overlong form
        {"\xED\xA0\x80x", L"\uFFFD\uFFFD\uFFFDx"}, // surrogate
        {"\x80z", L"\uFFFDz"},               // stray trail byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::FromUtf8(c.bytes), c.expected) << c.bytes;
}

}
