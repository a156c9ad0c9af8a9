#pragma once
// The application profile: named sections of named values in "profile.ini"
// of the per-user data folder, read once and written whole (temporary file,
// flush, rename) so a failed save never damages the last good file.
// Section and value names are kept as given ("Settings\\Berth" included).
#include <filesystem>
#include <map>
#include <string>

namespace os {

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path file);

    // "profile.ini" in the per-user data folder (AppFolders.h).
    static std::filesystem::path DefaultPath();

    // A missing file is an empty profile; false when it cannot be read.
    bool Load();
    // Writes through the safe whole-file writer. A file that exists but
    // could not be read is never replaced: Save then writes nothing and
    // gives false, so the values the user had are not lost to defaults.
    bool Save() const;
    const std::filesystem::path& File() const { return file_; }

    // A value that is not a whole number in the 32-bit range gives the default;
    // numbers up to 4294967295 read as their signed 32-bit pattern.
    int GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const;
    bool WriteInt(const std::wstring& section, const std::wstring& key, int value);
    std::wstring GetString(const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue = L"") const;
    // False when the section or key cannot be stored (empty, or a line break,
    // "]" in a section, "=" in a key, "[" opening a key).
    bool WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);

private:
    std::filesystem::path file_;
    bool unreadable_ = false;
    std::map<std::wstring, std::map<std::wstring, std::wstring>> sections_;
};

}
