#pragma once
// The table of embedded resources, generated at build time from the files
// under resources/ (png/<id>.png, cursor/<id>.png).
#include <cstddef>

namespace os {

enum class ResourceKind { Png = 0, Cursor = 1 };

struct ResourceEntry {
    ResourceKind kind;
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern const ResourceEntry kResourceEntries[];
extern const std::size_t kResourceEntryCount;

}
