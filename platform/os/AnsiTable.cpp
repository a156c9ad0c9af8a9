#include "platform/os/AnsiTable.h"

#include <cerrno>
#include <iconv.h>

namespace os {
namespace {

// Marks kept in the tables beside characters and byte codes; no character
// or two-byte code of the code page reaches them.
constexpr std::uint32_t kBad = 0xFFFFFFFFu;        // becomes '?'
constexpr std::uint32_t kLead = 0xFFFFFFFEu;       // first byte of a pair
constexpr std::uint32_t kConverter = 0xFFFFFFFDu;  // only the converter knows

constexpr std::uint32_t kPairLeads = 0x80;
constexpr std::uint32_t kCharacters = 0x10000;

enum class Outcome { Done, Bad, Incomplete };

// One open descriptor, used to convert single units while filling a table.
class UnitConverter {
public:
    UnitConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~UnitConverter()
    {
        if (Open())
            iconv_close(cd_);
    }
    UnitConverter(const UnitConverter&) = delete;
    UnitConverter& operator=(const UnitConverter&) = delete;

    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole unit; the output lands in `out`, `outSize` bytes.
    Outcome Convert(const void* in, size_t inSize, char* out, size_t& outSize)
    {
        char* src = static_cast<char*>(const_cast<void*>(in));
        char* dst = out;
        size_t dstLeft = outSize;
        const size_t result = iconv(cd_, &src, &inSize, &dst, &dstLeft);
        const int error = errno;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        outSize = static_cast<size_t>(dst - out);
        if (result != static_cast<size_t>(-1) && inSize == 0)
            return Outcome::Done;
        return result == static_cast<size_t>(-1) && error == EINVAL ? Outcome::Incomplete : Outcome::Bad;
    }

private:
    iconv_t cd_;
};

// The one character `bytes` decode to, kBad, kLead for an incomplete
// sequence, or kConverter for anything else.
std::uint32_t DecodeUnit(UnitConverter& converter, const char* bytes, size_t size)
{
    wchar_t out[4];
    size_t outSize = sizeof out;
    switch (converter.Convert(bytes, size, reinterpret_cast<char*>(out), outSize)) {
    case Outcome::Bad:
        return kBad;
    case Outcome::Incomplete:
        return kLead;
    case Outcome::Done:
        break;
    }
    if (outSize != sizeof(wchar_t))
        return kConverter;
    const auto ch = static_cast<std::uint32_t>(out[0]);
    return ch < kCharacters ? ch : kConverter;
}

}

const AnsiTable& AnsiTable::Decoding()
{
    static const AnsiTable table = [] {
        AnsiTable filled;
        filled.FillDecoding();
        return filled;
    }();
    return table;
}

const AnsiTable& AnsiTable::Encoding()
{
    static const AnsiTable table = [] {
        AnsiTable filled;
        filled.FillEncoding();
        return filled;
    }();
    return table;
}

void AnsiTable::FillDecoding()
{
    UnitConverter converter(kWideCodePage, kAnsiCodePage);
    if (!converter.Open())
        return;
    single_.resize(256);
    pairs_.assign(kPairLeads * 256, kBad);
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        const char unit = static_cast<char>(byte);
        single_[byte] = DecodeUnit(converter, &unit, 1);
        if (single_[byte] == kLead && byte < kPairLeads)
            single_[byte] = kConverter;
        if (single_[byte] != kLead)
            continue;
        for (std::uint32_t trail = 0; trail < 256; ++trail) {
            const char pair[2] = {unit, static_cast<char>(trail)};
            std::uint32_t& entry = pairs_[(byte - kPairLeads) * 256 + trail];
            entry = DecodeUnit(converter, pair, 2);
            // A pair that is still incomplete starts a longer sequence.
            if (entry == kLead)
                entry = kConverter;
        }
    }
}

void AnsiTable::FillEncoding()
{
    UnitConverter converter(kAnsiCodePage, kWideCodePage);
    if (!converter.Open())
        return;
    codes_.assign(kCharacters, kConverter);
    for (std::uint32_t ch = 0; ch < kCharacters; ++ch) {
        const auto unit = static_cast<wchar_t>(ch);
        unsigned char out[8];
        size_t outSize = sizeof out;
        const Outcome outcome = converter.Convert(&unit, sizeof unit, reinterpret_cast<char*>(out), outSize);
        if (outcome == Outcome::Bad)
            codes_[ch] = kBad;
        else if (outcome == Outcome::Done && outSize == 1)
            codes_[ch] = out[0];
        else if (outcome == Outcome::Done && outSize == 2 && out[0] >= kPairLeads)
            codes_[ch] = std::uint32_t(out[0]) << 8 | out[1];
    }
}

bool AnsiTable::Decode(std::string_view bytes, std::wstring& out) const
{
    if (single_.empty())
        return false;
    // Each byte gives at most one character: the text is written into room
    // sized for that and cut to what it took.
    const size_t start = out.size();
    out.resize(start + bytes.size());
    wchar_t* written = out.data() + start;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        std::uint32_t ch = single_[*at];
        size_t used = 1;
        if (ch == kLead && end - at >= 2) {
            const std::uint32_t pair = pairs_[(at[0] - kPairLeads) * 256 + at[1]];
            if (pair != kBad) {
                ch = pair;
                used = 2;
            }
        }
        if (ch == kConverter)
            return false;
        // A lead byte without a good trail byte becomes '?' on its own, so
        // the byte after it is read afresh.
        *written++ = ch == kBad || ch == kLead ? L'?' : static_cast<wchar_t>(ch);
        at += used;
    }
    out.resize(size_t(written - out.data()));
    return true;
}

bool AnsiTable::Encode(std::wstring_view text, std::string& out) const
{
    if (codes_.empty())
        return false;
    // Each character gives at most two bytes: the text is written into room
    // sized for that and cut to what it took.
    const size_t start = out.size();
    out.resize(start + text.size() * 2);
    char* written = out.data() + start;
    for (wchar_t unit : text) {
        const auto ch = static_cast<std::uint32_t>(unit);
        const std::uint32_t code = ch < kCharacters ? codes_[ch] : kConverter;
        if (code == kConverter)
            return false;
        if (code == kBad) {
            *written++ = '?';
        } else if (code < 256) {
            *written++ = static_cast<char>(code);
        } else {
            *written++ = static_cast<char>(code >> 8);
            *written++ = static_cast<char>(code & 0xFF);
        }
    }
    out.resize(size_t(written - out.data()));
    return true;
}

}
