#pragma once
// The program's profile, loaded from ProfileStore::DefaultPath on first use
// and saved when the program closes. UI thread.
#include "platform/os/ProfileStore.h"

namespace os {

ProfileStore& ApplicationProfile();
int GetProfileInt(const std::wstring& section, const std::wstring& key, int defaultValue);
bool WriteProfileInt(const std::wstring& section, const std::wstring& key, int value);
std::wstring GetProfileString(const std::wstring& section, const std::wstring& key,
                              const std::wstring& defaultValue = L"");
bool WriteProfileString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
bool SaveApplicationProfile();
// Drops the loaded profile so the next use reads the file again (tests).
void ResetApplicationProfile();

}
