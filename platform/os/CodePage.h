#pragma once
// Text encodings at the edges of the program. Inside, text is std::wstring.
// The "system code page" of the record files and the ANSI-form checks is
// GB18030, the superset of GBK that holds every character, with GBK's bytes
// wherever GBK has the character (so files of GBK characters read and write
// as they always did). Bytes that are not valid become '?', as the Windows
// converters do by default. Generated files and the desktop speak UTF-8.
#include <string>
#include <string_view>

namespace os {

std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);

std::string ToUtf8(std::wstring_view text);
// Malformed UTF-8 sequences become U+FFFD.
std::wstring FromUtf8(std::string_view bytes);

}
