#include "platform/os/FileStamp.h"

#include "platform/os/FileSystemDetail.h"

#include <string_view>

namespace os {
namespace {

// FNV-1a: the hash only has to tell this file's versions apart. It runs
// over the file a chunk at a time, so a stamp of a large page file takes
// no memory of the file's size.
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;

std::uint64_t HashOnto(std::uint64_t hash, std::string_view bytes)
{
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}

FileStamp FileStamp::Of(const std::filesystem::path& path)
{
    FileStamp stamp{path};
    std::uintmax_t size = 0;
    std::uint64_t hash = kHashStart;
    const auto take = [&size, &hash](std::string_view chunk) {
        size += chunk.size();
        hash = HashOnto(hash, chunk);
        return true;
    };
    if (!ReadFileChunks(path, take))
        return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.hash = hash;
    return stamp;
}

}
