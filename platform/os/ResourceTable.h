#pragma once
// The table of embedded resources, generated at build time from the files
// drawn from resources/images.table (png/<id>.png, cursor/<id>.png,
// icon/<id>.png).
#include <cstddef>

namespace os {

enum class ResourceKind { Png = 0, Cursor = 1, Icon = 2 };

struct ResourceEntry {
    ResourceKind kind;
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern const ResourceEntry kResourceEntries[];
extern const std::size_t kResourceEntryCount;

}
