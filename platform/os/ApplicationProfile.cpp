/*
 * Keeps one profile store for the process and sends reads, writes and saves through the accessor
 * that creates it, so whichever call comes first loads the file.
 */
#include "platform/os/ApplicationProfile.h"

#include <memory>

namespace os {
namespace {

std::unique_ptr<ProfileStore>& Loaded()
{
    static std::unique_ptr<ProfileStore> store;
    return store;
}

}

ProfileStore& ApplicationProfile()
{
    auto& store = Loaded();
    if (!store) {
        // The pointer is set before Load runs, so later calls reuse this store whatever the load
        // came to.
        store = std::make_unique<ProfileStore>(ProfileStore::DefaultPath());
        store->Load();
    }
    return *store;
}

int GetProfileInt(const std::wstring& section, const std::wstring& key, int defaultValue)
{
    return ApplicationProfile().GetInt(section, key, defaultValue);
}

bool WriteProfileInt(const std::wstring& section, const std::wstring& key, int value)
{
    return ApplicationProfile().WriteInt(section, key, value);
}

std::wstring GetProfileString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue)
{
    return ApplicationProfile().GetString(section, key, defaultValue);
}

bool WriteProfileString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    return ApplicationProfile().WriteString(section, key, value);
}

bool SaveApplicationProfile()
{
    return ApplicationProfile().Save();
}

void ResetApplicationProfile()
{
    // Destroys the store, so a reference obtained earlier from ApplicationProfile must not be used
    // afterwards.
    Loaded().reset();
}

}
