/*
 * Maps Windows-style paths onto a case-sensitive file system. Resolve turns backslashes into
 * slashes and tries the path as spelled, and only if that fails goes through it component by
 * component, asking a finder for an entry that differs in letter case. The two ResolveWinPath
 * overloads differ in that finder alone: one reads the folder at each lookup, the other asks a
 * FolderListing. FoldedName applies the same case folding to a single name.
 */
#include "platform/os/WinPath.h"

#include "platform/os/CodePage.h"
#include "platform/os/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace os {
namespace {

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool EntryExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

wchar_t FoldCase(wchar_t ch)
{
    // ASCII is folded by hand, independent of the locale; other letters go through towlower, whose
    // result depends on the current C locale.
    if (ch < 0x80)
        return (ch >= L'A' && ch <= L'Z') ? wchar_t(ch - L'A' + L'a') : ch;
    return wchar_t(std::towlower(std::wint_t(ch)));
}

bool SameNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// SameNoCase for two ASCII names, without widening them.
bool SameNoCaseAscii(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(wchar_t(x)) == FoldCase(wchar_t(y));
           });
}

// When several entries match, the smallest in byte order wins, so the result does not depend on
// the order readdir gives: of "Readme" and "README" it picks "README". A folder that cannot be
// opened counts as having no match.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    // Without a listing the folder is read at each lookup: names that are
    // ASCII on both sides are compared as they are. Other names
    // are widened, since a non-ASCII letter may fold to an ASCII one.
    const bool asciiName = IsAscii(name);
    std::wstring wanted = FromUtf8(name);
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        const bool same = asciiName && IsAscii(candidate) ? SameNoCaseAscii(candidate, name)
                                                          : SameNoCase(FromUtf8(candidate), wanted);
        if (same && (!best || candidate < *best))
            best = candidate;
    }
    closedir(dir);
    return best;
}

// Empty components vanish: "/a//b/" gives "a" and "b". The caller has to remember a leading or
// trailing slash itself.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// `findNoCase` (folder, name) gives the folder's entry of that name under
// another letter case, if any.
template <class Finder>
std::filesystem::path Resolve(std::wstring_view winPath, Finder&& findNoCase)
{
    std::wstring slashed(winPath);
    for (wchar_t& ch : slashed) {
        if (ch == L'\\')
            ch = L'/';
    }
    std::string path = ToUtf8(slashed);
    // A path that exists as spelled costs one lstat and no folder reads.
    if (path.empty() || EntryExists(path))
        return path;

    // From here on resolved is either empty or ends in a slash, so the next component can simply
    // be appended.
    std::string resolved = path[0] == '/' ? "/" : "";
    bool missing = false;
    for (const std::string& part : SplitComponents(path)) {
        std::string exact = resolved + part;
        // After the first component without a match the rest is appended as given, since there is
        // nothing below it to search. With a folder "data" that has no "foo", "Data\FOO\x.txt"
        // becomes "data/FOO/x.txt", which still suits a file about to be created.
        if (!missing && part != "." && part != ".." && !EntryExists(exact)) {
            if (auto match = findNoCase(resolved, part))
                exact = resolved + *match;
            else
                missing = true;
        }
        resolved = exact + "/";
    }
    // Removes the slash added by the loop unless the input ended in one; the size check keeps the
    // root "/" whole.
    if (resolved.size() > 1 && path.back() != '/')
        resolved.pop_back();
    return resolved;
}

}

std::filesystem::path ResolveWinPath(std::wstring_view winPath)
{
    return Resolve(winPath, FindNoCase);
}

std::filesystem::path ResolveWinPath(std::wstring_view winPath, FolderListing& listing)
{
    // The listing names a folder as its entries' parent_path() does.
    return Resolve(winPath, [&listing](const std::string& folder, const std::string& name) {
        // Resolve passes folders with a trailing slash, or empty for a relative start: "" becomes
        // ".", "data/" becomes "data", and "/" stays as it is.
        if (folder.empty())
            return listing.FindNoCase(".", name);
        return listing.FindNoCase(folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder, name);
    });
}

// Uses the same FoldCase as the comparisons above, so names that differ only in letter case give
// the same text and can share a lookup key: "ReadMe.TXT" becomes "readme.txt". ASCII names skip
// the conversion to wide characters and back.
std::string FoldedName(std::string_view utf8Name)
{
    if (IsAscii(utf8Name)) {
        std::string folded(utf8Name);
        for (char& ch : folded)
            ch = char(FoldCase(wchar_t(ch)));
        return folded;
    }
    std::wstring folded = FromUtf8(utf8Name);
    for (wchar_t& ch : folded)
        ch = FoldCase(ch);
    return ToUtf8(folded);
}

}
