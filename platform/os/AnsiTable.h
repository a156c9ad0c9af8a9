#pragma once
// The system code page as two lookup tables, filled once from the converters
// themselves, so that texts convert without a converter call each.
//
// The code page is GB18030, which holds every character, with GBK's answer
// wherever GBK has one (GBK writes "€" as the single byte 80, GB18030 as
// A2 E3): a text of GBK characters keeps the bytes it always had, and bytes
// written as GBK read back as they did.
//
// The tables answer only what they learnt exactly; a unit they do not hold
// (a four-byte sequence on the way in, a character beyond the 16-bit range on
// the way out) stops them, and the caller takes that unit to the converter,
// so both roads give the same result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The converter's names for the system code page, for the code page whose
// answers come first, and for wide text.
inline constexpr const char* kAnsiCodePage = "GB18030";
inline constexpr const char* kGbkCodePage = "CP936";
inline constexpr const char* kWideCodePage = "WCHAR_T";

class AnsiTable {
public:
    // Filled on first use; empty (every text left to the converter) when the
    // converters cannot be opened.
    static const AnsiTable& Decoding();
    static const AnsiTable& Encoding();

    bool Empty() const { return single_.empty() && codes_.empty(); }

    // Appends the text of `bytes`, bad bytes as '?'; false, with `out`
    // unspecified, when the text needs the converter.
    bool Decode(std::string_view bytes, std::wstring& out) const;
    // Appends the bytes of `text`, characters the code page lacks as '?';
    // false, with `out` unspecified, when the text needs the converter.
    bool Encode(std::wstring_view text, std::string& out) const;

    // As Decode and Encode, but stopping before the first unit the tables do
    // not hold: how much of the input was converted.
    size_t DecodePrefix(std::string_view bytes, std::wstring& out) const;
    size_t EncodePrefix(std::wstring_view text, std::string& out) const;

private:
    void FillDecoding();
    void FillEncoding();

    // Byte -> character, or one of the marks below.
    std::vector<std::uint32_t> single_;
    // (lead - 0x80) * 256 + trail -> character, or a mark.
    std::vector<std::uint32_t> pairs_;
    // Character -> one byte, or lead * 256 + trail, or the four bytes of a
    // longer sequence, or a mark.
    std::vector<std::uint32_t> codes_;
};

}
