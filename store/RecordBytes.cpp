#include "store/RecordBytes.h"

#include "platform/os/AnsiTable.h"
#include "platform/os/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsAsciiChar(wchar_t ch)
{
    return ch >= 0 && ch < 0x80;
}

// What a text's bytes hold besides plain ASCII.
struct TextScan {
    bool codePage;  // a byte at or above 0x80
    bool nul;
};

// Eight bytes a step: high bits of bytes at or above 0x80, and of the
// lowest zero byte of a word.
inline TextScan ScanText(const unsigned char* bytes, size_t size)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    constexpr uint64_t kLowBits = 0x0101010101010101ull;
    uint64_t high = 0;
    uint64_t zeros = 0;
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        high |= word;
        zeros |= (word - kLowBits) & ~word;
    }
    for (; i < size; ++i) {
        high |= bytes[i];
        zeros |= bytes[i] == 0 ? 0x80u : 0u;
    }
    return {(high & kHighBits) != 0, (zeros & kHighBits) != 0};
}

// Widens plain ASCII bytes to characters, sixteen a step where the
// processor has SSE2: ids and keys are tens of characters long.
inline void WidenAscii(const unsigned char* in, size_t size, wchar_t* out)
{
    static_assert(sizeof(wchar_t) == 4);
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        auto* at = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(at, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(at + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(at + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(at + 3, _mm_unpackhi_epi16(high, zero));
    }
#endif
    for (; i < size; ++i)
        out[i] = static_cast<wchar_t>(in[i]);
}

}

std::string ToRecordBytes(std::wstring_view text)
{
    std::string bytes;
    AppendRecordBytes(text, bytes);
    return bytes;
}

std::wstring FromRecordBytes(std::string_view bytes)
{
    std::wstring text;
    AssignFromRecordBytes(bytes, text);
    return text;
}

void AppendRecordBytes(std::wstring_view text, std::string& out)
{
    text = text.substr(0, text.find(L'\0'));
    // Keys and most texts are plain ASCII; they skip the tables.
    if (std::all_of(text.begin(), text.end(), IsAsciiChar)) {
        out.append(text.begin(), text.end());
        return;
    }
    const size_t start = out.size();
    if (os::AnsiTable::Encoding().Encode(text, out))
        return;
    out.resize(start);
    out += os::ToAnsi(text);
}

void AssignFromRecordBytes(std::string_view bytes, std::wstring& target)
{
    // Most texts are plain ASCII, widened as they are. The scan for a NUL
    // or a byte of the code page takes eight bytes a step.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    TextScan scan = ScanText(in, bytes.size());
    if (scan.nul) {
        bytes = bytes.substr(0, bytes.find('\0'));
        scan = ScanText(in, bytes.size());
    }
    if (scan.codePage) {
        target.clear();
        if (!os::AnsiTable::Decoding().Decode(bytes, target))
            target = os::FromAnsi(bytes);
        return;
    }
    target.resize(bytes.size());
    WidenAscii(in, bytes.size(), target.data());
}
