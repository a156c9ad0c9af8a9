#include "store/RecordBytes.h"

#include "platform/os/CodePage.h"

#include <algorithm>

namespace {

bool IsAscii(char ch)
{
    return static_cast<unsigned char>(ch) < 0x80;
}

}

std::string ToRecordBytes(std::wstring_view text)
{
    text = text.substr(0, text.find(L'\0'));
    // Keys are short ASCII names; they skip the converter.
    if (std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch >= 0 && ch < 0x80; }))
        return std::string(text.begin(), text.end());
    return os::ToAnsi(text);
}

std::wstring FromRecordBytes(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    if (std::all_of(bytes.begin(), bytes.end(), IsAscii))
        return std::wstring(bytes.begin(), bytes.end());
    return os::FromAnsi(bytes);
}
