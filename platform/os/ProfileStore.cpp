/*
 * Keeps named values in sections in memory and moves them to and from a text file as a whole. Load
 * replaces everything held; the getters and writers touch only the map, so a written value reaches
 * the disk only with the next Save. Values are escaped so that each stays on one line, while
 * section and key names are stored raw and therefore checked when written. A failed read sets a
 * flag that blocks Save until a later Load succeeds.
 */
#include "platform/os/ProfileStore.h"

#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace os {
namespace {

// The backslash itself is doubled, otherwise a value holding a real backslash followed by n would
// come back as a line break.
std::wstring EscapeValue(const std::wstring& value)
{
    std::wstring out;
    for (wchar_t ch : value) {
        if (ch == L'\\')
            out += L"\\\\";
        else if (ch == L'\n')
            out += L"\\n";
        else if (ch == L'\r')
            out += L"\\r";
        else
            out += ch;
    }
    return out;
}

std::wstring UnescapeValue(const std::wstring& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (text[i] != L'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        wchar_t next = text[++i];
        // An unknown escape loses its backslash: C:\temp typed into the file by hand reads as
        // C:temp.
        out += next == L'n' ? L'\n' : next == L'r' ? L'\r' : next;
    }
    return out;
}

bool HasLineBreak(const std::wstring& text)
{
    return text.find_first_of(L"\r\n") != std::wstring::npos;
}

}

ProfileStore::ProfileStore(std::filesystem::path file)
    : file_(std::move(file))
{
}

std::filesystem::path ProfileStore::DefaultPath()
{
    return UserDataFolder() / "profile.ini";
}

bool ProfileStore::Load()
{
    sections_.clear();
    unreadable_ = false;
    if (!EntryExists(file_))
        return true;
    std::string bytes;
    if (!ReadWholeFile(file_, bytes)) {
        unreadable_ = true;
        return false;
    }
    std::wstring text = FromUtf8(bytes);
    std::wstring section;
    bool inSection = false;
    std::size_t start = 0;
    // After a last line without a line break, start becomes size + 1, which ends the loop. A text
    // that ends in a break gives one more empty line, which is skipped below.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? text.size() + 1 : end + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
            section = line.substr(1, line.size() - 2);
            inSection = true;
            // Creates the section even when no value follows, so an empty one survives the next
            // Save. A section that appears twice is merged, and the later value of a key wins.
            sections_[section];
            continue;
        }
        std::size_t equals = line.find(L'=');
        // Lines before the first section, without "=" or with an empty key are dropped, and a
        // later Save does not write them back.
        if (!inSection || equals == std::wstring::npos || equals == 0)
            continue;
        sections_[section][line.substr(0, equals)] = UnescapeValue(line.substr(equals + 1));
    }
    return true;
}

bool ProfileStore::Save() const
{
    if (unreadable_)
        return false;
    std::wstring text;
    for (const auto& [section, values] : sections_) {
        text += L"[" + section + L"]\n";
        for (const auto& [key, value] : values)
            text += key + L"=" + EscapeValue(value) + L"\n";
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    return WriteFileAtomic(file_, ToUtf8(text));
}

int ProfileStore::GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const
{
    std::string text = ToUtf8(GetString(section, key));
    if (text.empty())
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // A leftover character, as in "12x", or an overflow in strtoll gives the default. The upper
    // bound is that of an unsigned 32-bit number, so values written as unsigned are accepted too.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT64_C(0xFFFFFFFF))
        return defaultValue;
    // Going through the unsigned type keeps the bit pattern: 4294967295 becomes -1, and -1 stays
    // -1.
    return int(std::int32_t(std::uint32_t(value)));
}

bool ProfileStore::WriteInt(const std::wstring& section, const std::wstring& key, int value)
{
    return WriteString(section, key, std::to_wstring(value));
}

std::wstring ProfileStore::GetString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultValue) const
{
    auto s = sections_.find(section);
    if (s == sections_.end())
        return defaultValue;
    auto v = s->second.find(key);
    return v == s->second.end() ? defaultValue : v->second;
}

bool ProfileStore::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    // These names would not survive Load: a key is cut at its first "=", and a line such as
    // "[a=b]" would be read as a section heading.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key)
        || section.find(L']') != std::wstring::npos || key.find(L'=') != std::wstring::npos || key.front() == L'[')
        return false;
    sections_[section][key] = value;
    return true;
}

}
