#pragma once
// Package file: a short header naming the package, then a zip archive (the
// payload) byte for byte. JavaScript event packages and template components
// travel this way; the wrapper knows nothing of the archive's contents.
//
//   offset  size  content
//   0       4     magic 'K' '{' '8' 'b' (4B 7B 38 62)
//   4       1     n: byte length of the header text
//   5       n     header text in the system code page, no terminator
//   5 + n   ...   payload
//
// The header length of a package is n + 5; the payload starts there.
#include <cstdint>
#include <string>

class CPackageFile {
public:
    static constexpr int kMaxHeaderBytes = 255;

    // Wraps the file at payloadPath into a package at the same path without
    // its last character ("x.exjqel_" gives "x.exjqel"), replacing any file
    // there only on success. A header text of more than 255 bytes is cut to
    // the whole characters that fit. The payload file stays in place.
    static bool Write(const std::wstring& payloadPath, const std::wstring& headerText);

    // Checks the magic and reads the header text and the header length.
    static bool ReadHeader(const std::wstring& packagePath, std::wstring& headerText, int32_t& headerLength);

    // Copies everything from headerLength to the end into a new file at
    // targetPath; false, writing nothing, when headerLength lies outside the
    // package. When the new file cannot be written, writeError (if given)
    // gets the errno of the failing call; otherwise it is set to 0.
    static bool ExtractPayload(const std::wstring& packagePath, const std::wstring& targetPath, int32_t headerLength,
                               int* writeError = nullptr);
};
