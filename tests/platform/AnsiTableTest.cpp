// The table road of the code page conversions against a plain stream
// conversion through iconv, which is what the program did before the
// tables: bad units become '?' and conversion goes on after them (one byte
// on the way in, one character on the way out).
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <random>
#include <string>

namespace ansi_table_test {

class StreamConverter {
public:
    StreamConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~StreamConverter() { iconv_close(cd_); }
    StreamConverter(const StreamConverter&) = delete;
    StreamConverter& operator=(const StreamConverter&) = delete;

    // Converts `size` bytes, putting `bad` and skipping `skip` bytes where a
    // unit cannot be converted.
    std::string Run(const char* in, size_t size, const std::string& bad, size_t skip)
    {
        std::string out;
        char buffer[256];
        while (size > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t result = iconv(cd_, const_cast<char**>(&in), &size, &dst, &dstLeft);
            const int error = errno;
            out.append(buffer, dst);
            if (result == static_cast<size_t>(-1) && error != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                out += bad;
                in += skip;
                size -= skip;
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

std::wstring ReferenceDecode(const std::string& bytes)
{
    StreamConverter converter("WCHAR_T", "CP936");
    const wchar_t mark = L'?';
    const std::string raw = converter.Run(bytes.data(), bytes.size(),
        std::string(reinterpret_cast<const char*>(&mark), sizeof mark), 1);
    return std::wstring(reinterpret_cast<const wchar_t*>(raw.data()), raw.size() / sizeof(wchar_t));
}

std::string ReferenceEncode(const std::wstring& text)
{
    StreamConverter converter("CP936", "WCHAR_T");
    return converter.Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t), "?",
        sizeof(wchar_t));
}

TEST(AnsiTable, EveryOneAndTwoByteTextDecodesAsTheStream)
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

TEST(AnsiTable, RandomTextsDecodeAsTheStream)
{
    std::mt19937 random(936);
    // Mostly high bytes, so that leads meet good and bad trails, ASCII
    // trails and the end of the text.
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::uniform_int_distribution<int> any(0, 0xFF);
    std::uniform_int_distribution<int> length(0, 12);
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        for (int i = length(random); i > 0; --i)
            bytes += static_cast<char>(random() % 3 ? high(random) : any(random));
        ASSERT_EQ(os::FromAnsi(bytes), ReferenceDecode(bytes)) << n;
    }
}

TEST(AnsiTable, EveryCharacterEncodesAsTheStream)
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
        {L"a\U0001F600b", "a?b"},     // beyond 16 bits: left to the converter
        {L"x\u0E01y", "x?y"},         // Thai: not in the code page
        {std::wstring(L"n\0m", 3), std::string("n\0m", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::ToAnsi(c.text), c.bytes);
        EXPECT_EQ(os::ToAnsi(c.text), ReferenceEncode(c.text));
        if (c.bytes.find('?') == std::string::npos)
            EXPECT_EQ(os::FromAnsi(c.bytes), c.text);
    }
}

}
