#pragma once
// MD5 digests of texts and files as 32 lower-case hexadecimal digits.
#include <string>

// The digest of the text's system code-page (GB18030) bytes up to its first
// zero character; characters the code page cannot hold hash as '?'.
std::wstring Md5OfText(const std::wstring& text);
// The digest of the file's bytes; a file that cannot be opened gives the
// digest of the empty message.
std::wstring Md5OfFile(const std::wstring& path);
