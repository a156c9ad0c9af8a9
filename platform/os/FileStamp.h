#pragma once
// What a file held when the program last read or wrote it: whether it was
// there, its size and a hash of its bytes. A later look tells whether
// anybody else wrote it since. The modification time is left out on
// purpose: two writes within one tick of the file system's clock share a
// time, and a file touched but not changed is still the same file.
#include <cstdint>
#include <filesystem>

namespace os {

struct FileStamp {
    std::filesystem::path path;
    bool exists = false;
    std::uintmax_t size = 0;
    std::uint64_t hash = 0;

    // The file as it is now; a file that cannot be read counts as missing.
    static FileStamp Of(const std::filesystem::path& path);
    // The file still holds what this stamp saw.
    bool StillMatches() const { return Of(path) == *this; }

    bool operator==(const FileStamp&) const = default;
};

}
