/*
 * Looks each name up in one registry for the whole process and creates its recursive mutex on
 * first use; entries are never removed, so the pointers handed out stay valid.
 */
#include "platform/os/NamedMutex.h"

#include <map>
#include <memory>

namespace os {

NamedMutex::NamedMutex(const std::wstring& name)
{
    static std::mutex registryLock;
    static std::map<std::wstring, std::unique_ptr<std::recursive_mutex>> registry;
    std::lock_guard<std::mutex> guard(registryLock);
    auto& entry = registry[name];
    if (!entry)
        entry = std::make_unique<std::recursive_mutex>();
    mutex_ = entry.get();
}

}
