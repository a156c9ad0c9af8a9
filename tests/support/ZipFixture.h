#pragma once
// Archives written entry by entry for tests of unpacking: hostile names,
// modes and sizes included, and the tree an unpacking left behind.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrotest {

struct ZipEntry {
    std::string name;
    std::string data;
    bool folder = false;
    std::optional<zip_uint32_t> unixMode;  // mode bits with the file type
    zip_flags_t nameEncoding = ZIP_FL_ENC_UTF_8;
    // Stored as it is, so that a test can find and change its bytes.
    bool stored = false;
};

// Writes an archive with libzip exactly as listed, hostile names included.
void WriteArchive(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);
// An archive of that many empty stored files named prefix + number, written
// byte by byte (libzip takes seconds for this many), with the zip64 end
// records its count needs.
void WriteManyEmptyEntries(const std::filesystem::path& path, std::size_t count,
                           const std::string& prefix = "site/");
// Overwrites the declared uncompressed size of every entry, in the local
// headers and in the central directory, as a hostile archive would.
void PatchDeclaredSizes(const std::filesystem::path& path, std::uint32_t size);
// The number of entries of an archive; -1 when it cannot be opened.
zip_int64_t EntryCount(const std::filesystem::path& path);
// Every path below the folder: file content, "<dir>" or "<link>".
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root);

}
