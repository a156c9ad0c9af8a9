#include "platform/os/AnsiTable.h"

#include <cerrno>
#include <iconv.h>

namespace os {
namespace {

// Marks kept in the tables beside characters and byte codes; no character
// or code of the code page reaches them (four-byte codes end below FF00 0000).
constexpr std::uint32_t kBad = 0xFFFFFFFFu;        // becomes '?'
constexpr std::uint32_t kLead = 0xFFFFFFFEu;       // first byte of a pair
constexpr std::uint32_t kConverter = 0xFFFFFFFDu;  // only the converter knows
constexpr std::uint32_t kNothing = 0xFFFFFFFCu;    // the converter wrote no byte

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

bool IsCharacter(std::uint32_t entry)
{
    return entry < kCharacters;
}

// The code of one character: one byte, a pair as lead * 256 + trail, four
// bytes as one number (their first byte is a lead, so no pair reaches it);
// kBad when the code page lacks it, kNothing when the converter wrote nothing
// and kConverter for anything else.
std::uint32_t EncodeUnit(UnitConverter& converter, wchar_t unit)
{
    unsigned char out[8];
    size_t outSize = sizeof out;
    const Outcome outcome = converter.Convert(&unit, sizeof unit, reinterpret_cast<char*>(out), outSize);
    if (outcome == Outcome::Bad)
        return kBad;
    if (outcome != Outcome::Done)
        return kConverter;
    switch (outSize) {
    case 0:
        return kNothing;
    case 1:
        return out[0];
    case 2:
        return out[0] >= kPairLeads ? std::uint32_t(out[0]) << 8 | out[1] : kConverter;
    case 4:
        return std::uint32_t(out[0]) << 24 | std::uint32_t(out[1]) << 16 | std::uint32_t(out[2]) << 8 | out[3];
    default:
        return kConverter;
    }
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
    UnitConverter gbk(kWideCodePage, kGbkCodePage);
    UnitConverter full(kWideCodePage, kAnsiCodePage);
    if (!gbk.Open() || !full.Open())
        return;
    // GBK's character where it reads the unit as one, else GB18030's answer.
    auto decode = [&](const char* bytes, size_t size) {
        const std::uint32_t first = DecodeUnit(gbk, bytes, size);
        return IsCharacter(first) ? first : DecodeUnit(full, bytes, size);
    };
    single_.resize(256);
    pairs_.assign(kPairLeads * 256, kBad);
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        const char unit = static_cast<char>(byte);
        single_[byte] = decode(&unit, 1);
        if (single_[byte] == kLead && byte < kPairLeads)
            single_[byte] = kConverter;
        if (single_[byte] != kLead)
            continue;
        for (std::uint32_t trail = 0; trail < 256; ++trail) {
            const char pair[2] = {unit, static_cast<char>(trail)};
            std::uint32_t& entry = pairs_[(byte - kPairLeads) * 256 + trail];
            entry = decode(pair, 2);
            // A pair that is still incomplete starts a four-byte sequence.
            if (entry == kLead)
                entry = kConverter;
        }
    }
}

void AnsiTable::FillEncoding()
{
    UnitConverter gbk(kGbkCodePage, kWideCodePage);
    UnitConverter full(kAnsiCodePage, kWideCodePage);
    if (!gbk.Open() || !full.Open())
        return;
    codes_.assign(kCharacters, kConverter);
    for (std::uint32_t ch = 0; ch < kCharacters; ++ch) {
        const auto unit = static_cast<wchar_t>(ch);
        std::uint32_t code = EncodeUnit(gbk, unit);
        // GBK writes nothing at all for a few characters; GB18030 holds them.
        if (code == kBad || code == kNothing)
            code = EncodeUnit(full, unit);
        codes_[ch] = code == kNothing ? kConverter : code;
    }
}

bool AnsiTable::Decode(std::string_view bytes, std::wstring& out) const
{
    return !single_.empty() && DecodePrefix(bytes, out) == bytes.size();
}

bool AnsiTable::Encode(std::wstring_view text, std::string& out) const
{
    return !codes_.empty() && EncodePrefix(text, out) == text.size();
}

size_t AnsiTable::DecodePrefix(std::string_view bytes, std::wstring& out) const
{
    if (single_.empty())
        return 0;
    // Each byte gives at most one character: the text is written into room
    // sized for that and cut to what it took.
    const size_t start = out.size();
    out.resize(start + bytes.size());
    wchar_t* written = out.data() + start;
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* at = begin;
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
            break;
        // A lead byte without a good trail byte becomes '?' on its own, so
        // the byte after it is read afresh.
        *written++ = ch == kBad || ch == kLead ? L'?' : static_cast<wchar_t>(ch);
        at += used;
    }
    out.resize(size_t(written - out.data()));
    return size_t(at - begin);
}

size_t AnsiTable::EncodePrefix(std::wstring_view text, std::string& out) const
{
    if (codes_.empty())
        return 0;
    // Each character gives at most four bytes: the text is written into room
    // sized for that and cut to what it took.
    const size_t start = out.size();
    out.resize(start + text.size() * 4);
    char* written = out.data() + start;
    size_t done = 0;
    for (; done < text.size(); ++done) {
        const auto ch = static_cast<std::uint32_t>(text[done]);
        const std::uint32_t code = ch < kCharacters ? codes_[ch] : kConverter;
        if (code == kConverter)
            break;
        if (code == kBad) {
            *written++ = '?';
        } else if (code < 0x100) {
            *written++ = static_cast<char>(code);
        } else if (code < 0x10000) {
            *written++ = static_cast<char>(code >> 8);
            *written++ = static_cast<char>(code & 0xFF);
        } else {
            for (int shift = 24; shift >= 0; shift -= 8)
                *written++ = static_cast<char>((code >> shift) & 0xFF);
        }
    }
    out.resize(size_t(written - out.data()));
    return done;
}

}
