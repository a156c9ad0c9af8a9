#pragma once
// Whole files in one piece. A file is replaced by writing a temporary file in
// the same folder, flushing it to disk and renaming it over the old one, so a
// crash, a full disk or a failed write leaves the last good copy in place.
// Every write, rename and read passes the CFileFaults seam.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class CWholeFile {
public:
    using Bytes = std::span<const uint8_t>;

    // Writes the parts back to back as the new content of path.
    static bool Write(const std::string& path, std::initializer_list<Bytes> parts);

    // Reads the whole file, or its first maxBytes; false when it cannot be
    // opened or read.
    static bool Read(const std::string& path, std::vector<uint8_t>& content, size_t maxBytes = SIZE_MAX);
};
