#pragma once
// Names and texts of record files and package headers are stored in the
// system code page (GB18030). A text ends at its first NUL both ways.
#include <string>
#include <string_view>

// The text in the code page; its size is the byte count without terminator.
std::string ToRecordBytes(std::wstring_view text);

// Stored bytes back to text, up to the first NUL byte.
std::wstring FromRecordBytes(std::string_view bytes);

// As ToRecordBytes, appended to `out`, so that a writer converts straight
// into its buffer.
void AppendRecordBytes(std::wstring_view text, std::string& out);

// As FromRecordBytes, into `target`, reusing its room.
void AssignFromRecordBytes(std::string_view bytes, std::wstring& target);
