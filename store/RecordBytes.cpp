#include "store/RecordBytes.h"

#include "platform/os/AnsiTable.h"
#include "platform/os/CodePage.h"

#include <algorithm>

namespace {

bool IsAsciiChar(wchar_t ch)
{
    return ch >= 0 && ch < 0x80;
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
    if (bytes.empty())
        return target.clear();
    bytes = bytes.substr(0, bytes.find('\0'));
    // Most texts are plain ASCII, widened as they are; the loops are kept
    // simple enough for the compiler to vectorize.
    unsigned char highBits = 0;
    for (char ch : bytes)
        highBits |= static_cast<unsigned char>(ch);
    if (highBits < 0x80) {
        target.resize(bytes.size());
        wchar_t* out = target.data();
        for (size_t i = 0; i < bytes.size(); ++i)
            out[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        return;
    }
    target.clear();
    if (!os::AnsiTable::Decoding().Decode(bytes, target))
        target = os::FromAnsi(bytes);
}
