// The table road of the code page conversions against iconv asked one unit
// at a time: GBK's answer where GBK has one, else GB18030's; bad units
// become '?' and conversion goes on after them (one byte on the way in, one
// character on the way out).
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace ansi_table_test {

// The whole unit converted by iconv, or nothing when it is not exactly one
// complete unit of the code page. One descriptor per direction, reset after
// each unit.
class OpenConverters {
public:
    ~OpenConverters()
    {
        for (const auto& [names, cd] : opened_)
            iconv_close(cd);
    }
    iconv_t Get(const char* to, const char* from)
    {
        iconv_t& cd = opened_[{to, from}];
        if (!cd)
            cd = iconv_open(to, from);
        return cd;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> opened_;
};

std::optional<std::string> ConvertUnit(const char* to, const char* from, const char* in, size_t size)
{
    static OpenConverters converters;
    iconv_t cd = converters.Get(to, from);
    char buffer[32];
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t inLeft = size;
    const size_t result = iconv(cd, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    return std::string(buffer, dst);
}

std::wstring ReferenceDecode(const std::string& bytes)
{
    std::wstring out;
    size_t at = 0;
    while (at < bytes.size()) {
        std::optional<wchar_t> found;
        size_t used = 1;
        for (size_t size : {1u, 2u, 4u}) {
            if (found || at + size > bytes.size())
                continue;
            for (const char* codePage : {"CP936", "GB18030"}) {
                const auto unit = ConvertUnit("WCHAR_T", codePage, bytes.data() + at, size);
                if (!found && unit && unit->size() == sizeof(wchar_t)) {
                    found = *reinterpret_cast<const wchar_t*>(unit->data());
                    used = size;
                }
            }
        }
        out += found.value_or(L'?');
        at += found ? used : 1;
    }
    return out;
}

std::string ReferenceEncode(const std::wstring& text)
{
    std::string out;
    for (wchar_t ch : text) {
        std::optional<std::string> unit = ConvertUnit("CP936", "WCHAR_T", reinterpret_cast<const char*>(&ch), sizeof ch);
        if (!unit || unit->empty())
            unit = ConvertUnit("GB18030", "WCHAR_T", reinterpret_cast<const char*>(&ch), sizeof ch);
        out += unit && !unit->empty() ? *unit : "?";
    }
    return out;
}

TEST(AnsiTable, EveryOneAndTwoByteTextDecodesAsTheReference)
{
    for (int first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        ASSERT_EQ(os::FromAnsi(one), ReferenceDecode(one)) << first;
        for (int second = 0; second < 256; ++second) {
            const std::string two = one + static_cast<char>(second);
            ASSERT_EQ(os::FromAnsi(two), ReferenceDecode(two)) << first << ' ' << second;
        }
    }
}

TEST(AnsiTable, RandomTextsDecodeAsTheReference)
{
    std::mt19937 random(936);
    // Mostly high bytes, so that leads meet good and bad trails, ASCII
    // trails and the end of the text; digits start four-byte sequences.
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::uniform_int_distribution<int> digit('0', '9');
    std::uniform_int_distribution<int> any(0, 0xFF);
    std::uniform_int_distribution<int> length(0, 12);
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        for (int i = length(random); i > 0; --i) {
            const int pick = int(random() % 4);
            bytes += static_cast<char>(pick < 2 ? high(random) : pick == 2 ? digit(random) : any(random));
        }
        ASSERT_EQ(os::FromAnsi(bytes), ReferenceDecode(bytes)) << n;
    }
}

TEST(AnsiTable, EveryCharacterEncodesAsTheReference)
{
    for (std::uint32_t ch = 0; ch < 0x10000; ++ch) {
        const std::wstring text = L"a" + std::wstring(1, static_cast<wchar_t>(ch)) + L"b";
        ASSERT_EQ(os::ToAnsi(text), ReferenceEncode(text)) << ch;
    }
}

TEST(AnsiTable, MixedTextsRoundTrip)
{
    struct Case {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"", ""},
        {L"中", "\xD6\xD0"},
        {L"元素 element", "\xD4\xAA\xCB\xD8 element"},
        {L"a\U0001F600b", "a\x94\x39\xFC\x36" "b"},  // beyond 16 bits: left to the converter
        {L"x\u0E01y", "x\x81\x32\xCE\x39" "y"},     // outside GBK: four bytes
        {L"\u20AC", "\x80"},                          // GBK's euro, not GB18030's A2 E3
        {L"\uE78D", "?"},                              // a private character neither holds
        {std::wstring(L"n\0m", 3), std::string("n\0m", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::ToAnsi(c.text), c.bytes);
        EXPECT_EQ(os::ToAnsi(c.text), ReferenceEncode(c.text));
        if (c.bytes.find('?') == std::string::npos)
            EXPECT_EQ(os::FromAnsi(c.bytes), c.text);
    }
}

// Every scalar value of every plane survives the trip through the code
// page, but for the few private-use characters GB18030 gives no code.
TEST(AnsiTable, EveryScalarValueRoundTrips)
{
    for (std::uint32_t plane = 0; plane <= 0x10; ++plane) {
        std::wstring text;
        for (std::uint32_t ch = plane << 16; ch < (plane + 1) << 16; ++ch)
            if (ch < 0xD800 || ch > 0xDFFF)
                text += static_cast<wchar_t>(ch);
        const std::wstring back = os::FromAnsi(os::ToAnsi(text));
        ASSERT_EQ(back.size(), text.size()) << plane;
        for (size_t i = 0; i < text.size(); ++i)
            if (back[i] != text[i])
                ASSERT_TRUE(back[i] == L'?' && text[i] >= 0xE000 && text[i] <= 0xF8FF) << std::hex << unsigned(text[i]);
    }
}

}
