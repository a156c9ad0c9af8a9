#pragma once
// Text encodings at the edges of the program. Inside, text is std::wstring.
// The "system code page" of the record files and the ANSI-form checks is GBK
// (code page 936): characters GBK cannot hold become '?', and bytes that are
// not valid GBK become '?' too, as the Windows converters do by default.
// Generated files and the desktop speak UTF-8.
#include <string>
#include <string_view>

namespace os {

std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);

std::string ToUtf8(std::wstring_view text);
// Malformed UTF-8 sequences become U+FFFD.
std::wstring FromUtf8(std::string_view bytes);

}
