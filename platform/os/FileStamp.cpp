#include "platform/os/FileStamp.h"

#include "platform/os/FileSystem.h"

#include <string>
#include <string_view>

namespace os {
namespace {

// FNV-1a: the hash only has to tell this file's versions apart.
std::uint64_t HashOf(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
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
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return stamp;
    stamp.exists = true;
    stamp.size = bytes.size();
    stamp.hash = HashOf(bytes);
    return stamp;
}

}
