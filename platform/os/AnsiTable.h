#pragma once
// The system code page as two lookup tables, filled once from the converter
// itself, so that texts convert without a converter call each. The tables
// answer only what they learnt exactly; a text holding anything else (a
// sequence the converter reads in more than two bytes, a character beyond
// the 16-bit range) is left to the converter, so both roads give the same
// result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The converter's names for the system code page and for wide text.
inline constexpr const char* kAnsiCodePage = "CP936";
inline constexpr const char* kWideCodePage = "WCHAR_T";

class AnsiTable {
public:
    // Filled on first use; empty (every text left to the converter) when the
    // converter cannot be opened.
    static const AnsiTable& Decoding();
    static const AnsiTable& Encoding();

    // Appends the text of `bytes`, bad bytes as '?'; false, with `out`
    // unspecified, when the text needs the converter.
    bool Decode(std::string_view bytes, std::wstring& out) const;
    // Appends the bytes of `text`, characters the code page lacks as '?';
    // false, with `out` unspecified, when the text needs the converter.
    bool Encode(std::wstring_view text, std::string& out) const;

private:
    void FillDecoding();
    void FillEncoding();

    // Byte -> character, or one of the marks below.
    std::vector<std::uint32_t> single_;
    // (lead - 0x80) * 256 + trail -> character, or a mark.
    std::vector<std::uint32_t> pairs_;
    // Character -> one byte, or lead * 256 + trail, or a mark.
    std::vector<std::uint32_t> codes_;
};

}
