/*
 * Makes archives for unpacking tests and reads results back as plain values. Archives are built
 * through libzip from a list of entries or laid out byte by byte, and a finished one can have its
 * size fields rewritten in place.
 */
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace tavrotest {

void WriteArchive(const fs::path& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (entry.folder) {
            index = zip_dir_add(archive, entry.name.c_str(), entry.nameEncoding);
        } else {
            // libzip does not copy this buffer and reads it only in zip_close, so the entries must
            // stay unchanged until then.
            zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, entry.nameEncoding | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        // Unix mode bits belong in the upper half of the attributes: 0100644, or 0x81A4, becomes
        // 0x81A40000.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, *entry.unixMode << 16);
        if (entry.stored)
            zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

namespace {

void PutLE(std::string& out, std::uint64_t value, int bytes)
{
    // Lowest byte first: 0x04034b50 gives 50 4B 03 04. Bytes past the eighth are zero, as shifting
    // a 64-bit value that far is undefined; this lets one call write a long run of zeros.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xff : 0);
}

}

void WriteManyEmptyEntries(const fs::path& path, std::size_t count, const std::string& prefix)
{
    std::string local;
    std::string central;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(i);
        // Taken before the header is added, as the central directory must point at its start. A
        // local header is 30 bytes plus the name, so after "site/0" the next offset is 36.
        const std::size_t offset = local.size();
        PutLE(local, 0x04034b50, 4);
        PutLE(local, 20, 2);
        PutLE(local, 0, 20);  // flags, method, time, date, crc, sizes
        PutLE(local, name.size(), 2);
        PutLE(local, 0, 2);
        local += name;
        PutLE(central, 0x02014b50, 4);
        PutLE(central, 20, 2);
        PutLE(central, 20, 2);
        PutLE(central, 0, 20);
        PutLE(central, name.size(), 2);
        PutLE(central, 0, 12);  // extra, comment, disk, attributes
        PutLE(central, offset, 4);
        central += name;
    }
    std::string end;
    const std::size_t zip64End = local.size() + central.size();
    PutLE(end, 0x06064b50, 4);
    // The size of this record without its first 12 bytes: 56 - 12.
    PutLE(end, 44, 8);
    PutLE(end, 45, 2);
    PutLE(end, 45, 2);
    PutLE(end, 0, 8);
    PutLE(end, count, 8);
    PutLE(end, count, 8);
    PutLE(end, central.size(), 8);
    PutLE(end, local.size(), 8);
    PutLE(end, 0x07064b50, 4);
    PutLE(end, 0, 4);
    PutLE(end, zip64End, 8);
    PutLE(end, 1, 4);
    PutLE(end, 0x06054b50, 4);
    PutLE(end, 0, 4);
    // Fields filled with ones send the reader to the zip64 record for the real values.
    PutLE(end, 0xffff, 2);
    PutLE(end, 0xffff, 2);
    PutLE(end, 0xffffffff, 4);
    PutLE(end, 0xffffffff, 4);
    PutLE(end, 0, 2);
    tavrotest::WriteFileBytes(path, local + central + end);
}

zip_int64_t EntryCount(const fs::path& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    zip_discard(archive);
    return count;
}

std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    if (!fs::exists(root))
        return tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        // Links are tested first, because is_directory follows them and would report a link to a
        // folder as a folder.
        if (entry.is_symlink())
            tree[name] = "<link>";
        else if (entry.is_directory())
            tree[name] = "<dir>";
        else
            tree[name] = tavrotest::ReadFileBytes(entry.path());
    }
    return tree;
}

void PatchDeclaredSizes(const fs::path& path, std::uint32_t size)
{
    std::string bytes = ReadFileBytes(path);
    const auto patch = [&bytes, size](const std::string& signature, std::size_t offset) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    // The uncompressed size lies 22 bytes into a local header and 24 into a central one. The
    // search sees only bytes, so entry data must not contain these signatures.
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    WriteFileBytes(path, bytes);
}

}
