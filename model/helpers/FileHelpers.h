#pragma once
// Whole text files. Writes go to a temporary file in the same folder that is
// flushed and renamed over the target, so the old file survives any failure;
// every failure is reported through the result.
#include <string>

// UTF-8, with EF BB BF in front when asked. False for an empty text (the
// file is then left as it was) and when the folder is missing or the write
// fails.
bool WriteUtf8File(const std::wstring& path, const std::wstring& text, bool withBom);
// As WriteUtf8File in the system code page (GB18030), never with a mark.
bool WriteAnsiFile(const std::wstring& path, const std::wstring& text);
// The bytes up to the first zero byte, read as UTF-8 (a byte-order mark stays
// as U+FEFF). The file must be writable too. False leaves the text unchanged.
bool ReadUtf8File(const std::wstring& path, std::wstring& text);
