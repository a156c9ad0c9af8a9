#include "platform/os/CodePage.h"

#include "platform/os/AnsiTable.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace os {
namespace {

// The longest byte sequence of one character in the code page.
constexpr size_t kLongestUnit = 4;

// One open converter per direction and thread: iconv descriptors carry shift
// state and are not safe to share.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns false and leaves the input where
    // conversion stopped when it meets a unit it cannot convert.
    bool Step(const char*& in, size_t& inLeft, std::string& out)
    {
        char buffer[512];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t result = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
            out.append(buffer, dst);
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

}

// The units the tables do not hold go to the converter one at a time; all
// else stays on the tables, so GBK's answers come first on both roads.
std::string ToAnsi(std::wstring_view text)
{
    const AnsiTable& table = AnsiTable::Encoding();
    std::string out;
    out.reserve(text.size() * 2);
    thread_local Converter converter(kAnsiCodePage, kWideCodePage);
    while (!text.empty()) {
        text.remove_prefix(table.EncodePrefix(text, out));
        if (text.empty())
            break;
        const char* in = reinterpret_cast<const char*>(text.data());
        size_t inLeft = sizeof(wchar_t);
        if (!converter.Step(in, inLeft, out))
            out.push_back('?');
        text.remove_prefix(1);
    }
    return out;
}

std::wstring FromAnsi(std::string_view bytes)
{
    const AnsiTable& table = AnsiTable::Decoding();
    std::wstring out;
    out.reserve(bytes.size());
    thread_local Converter converter(kWideCodePage, kAnsiCodePage);
    while (!bytes.empty()) {
        bytes.remove_prefix(table.DecodePrefix(bytes, out));
        if (bytes.empty())
            break;
        // A four-byte sequence, or with no table the text itself: as much as
        // the converter reads, then the unit it stopped at.
        const size_t tried = table.Empty() ? bytes.size() : std::min<size_t>(bytes.size(), kLongestUnit);
        std::string raw;
        const char* in = bytes.data();
        size_t inLeft = tried;
        converter.Step(in, inLeft, raw);
        const size_t read = tried - inLeft;
        const size_t units = raw.size() / sizeof(wchar_t);
        const size_t start = out.size();
        out.resize(start + units);
        raw.copy(reinterpret_cast<char*>(out.data() + start), units * sizeof(wchar_t));
        bytes.remove_prefix(read);
        // A unit the converter cannot read either is bad: a lead byte
        // followed by a bad trail byte skips only the lead byte, so an ASCII
        // trail byte is still read as itself.
        if (read == 0) {
            out.push_back(L'?');
            bytes.remove_prefix(1);
        }
    }
    return out;
}

}

namespace os {

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        auto c = static_cast<uint32_t>(ch);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= bytes.size()) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto trail = static_cast<unsigned char>(bytes[i + k]);
            if ((trail & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (trail & 0x3F);
        }
        static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

}
