/*
 * Passes file questions to one process-wide handler and matches file names against filter
 * patterns. The handler lives in a function-local static behind its own lock.
 */
#include "platform/os/FileChooser.h"

#include <cwctype>
#include <mutex>

namespace os {

namespace {

constexpr wchar_t kPatternSeparator = L';';

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

FileChooserHandler& Handler()
{
    static FileChooserHandler handler;
    return handler;
}

bool SameNoCase(wchar_t a, wchar_t b)
{
    return std::towlower(a) == std::towlower(b);
}

}

std::optional<std::wstring> ChooseFile(const FileChoice& choice)
{
    FileChooserHandler handler;
    {
        // The handler is copied under the lock and called outside it, so a long-open dialog
        // doesn't block SetFileChooserHandler.
        std::lock_guard<std::mutex> guard(HandlerLock());
        handler = Handler();
    }
    if (!handler)
        return std::nullopt;
    return handler(choice);
}

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    std::swap(Handler(), handler);
    return handler;
}

bool MatchesFilter(const std::wstring& fileName, const std::wstring& pattern)
{
    const std::size_t separator = pattern.find(kPatternSeparator);
    // "*.qel;*.tqel" is tried as "*.qel", then the remainder recursively.
    if (separator != std::wstring::npos)
        return MatchesFilter(fileName, pattern.substr(0, separator))
               || MatchesFilter(fileName, pattern.substr(separator + 1));
    if (pattern == L"*" || pattern == L"*.*")
        return true;
    if (pattern.size() < 2 || pattern[0] != L'*')
        return fileName == pattern;
    const std::wstring suffix = pattern.substr(1);
    // Something must stand before the suffix: "plan.SNX" passes "*.snx", but ".snx" alone does
    // not.
    if (fileName.size() <= suffix.size())
        return false;
    const std::size_t start = fileName.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (!SameNoCase(fileName[start + i], suffix[i]))
            return false;
    return true;
}

}
