/*
 * Takes the program's path texts apart, builds new ones, and carries out folder work on disk. The
 * text helpers handle strings alone, while the disk helpers resolve their texts through
 * os::ResolveWinPath and pass the result to the os functions. Recursive copying and listing sit in
 * private helpers that take paths already resolved. Most outcomes come back as a bool;
 * KeepDamagedCopy also speaks to the user.
 */
#include "model/helpers/PathHelpers.h"

#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Slashes are consumed in pairs: 'a//b' gives one backslash between the letters, 'a///b' gives
// two. Backslashes already in the text are copied as they are, doubled ones included.
std::wstring ToBackslashes(const std::wstring& path)
{
    std::wstring converted;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != L'/') {
            converted += path[i];
            continue;
        }
        converted += L'\\';
        if (i + 1 < path.size() && path[i + 1] == L'/')
            ++i;
    }
    return converted;
}

// A name shorter than four characters gives an empty text; the size test keeps the unsigned
// subtraction from wrapping round.
std::wstring WithoutLastFour(const std::wstring& name)
{
    return name.substr(0, name.size() < 4 ? 0 : name.size() - 4);
}

// True when all components of the outer path begin the inner one, so a folder is inside itself,
// but 'ab' is not inside 'a'. An outer path that cannot be made canonical comes back empty and
// also gives true, which makes CopyFolder refuse.
bool IsInside(const fs::path& inner, const fs::path& outer)
{
    std::error_code error;
    fs::path a = fs::weakly_canonical(inner, error);
    fs::path b = fs::weakly_canonical(outer, error);
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

// Copies depth first, making each target folder before its entries. An entry that is neither
// folder, file nor link is passed over without failing the copy.
bool CopyTree(const fs::path& source, const fs::path& target)
{
    if (!os::IsRealFolder(source) || !(os::IsFolder(target) || os::MakeFolder(target)))
        return false;
    // ListEntries reports through this flag and it becomes the final result, so a failed listing
    // gives false even when the entries it returned were copied.
    bool ok = false;
    for (const os::FolderEntry& entry : os::ListEntries(source, ok)) {
        fs::path from = source / entry.name;
        fs::path to = target / entry.name;
        bool copied = true;
        if (entry.kind == os::EntryKind::Folder)
            copied = CopyTree(from, to);
        else if (entry.kind == os::EntryKind::File)
            copied = os::CopyFileOver(from, to);
        else if (entry.kind == os::EntryKind::Link)
            copied = os::CopyLinkOver(from, to);
        if (!copied)
            return false;
    }
    return ok;
}

// Walks two spellings of the same folder side by side: the file-system path for listing, the
// Windows text for fullPath. Both must gain the same component at each descent.
void EnumTree(const fs::path& folder, const std::wstring& winFolder, std::vector<FolderEntryInfo>& entries,
              bool recursive)
{
    // The flag is not read after the loop, so a listing failure is not reported to the caller.
    bool ok = false;
    for (const os::FolderEntry& entry : os::ListEntries(folder, ok)) {
        FolderEntryInfo info;
        info.isFolder = entry.kind == os::EntryKind::Folder;
        info.isLink = entry.kind == os::EntryKind::Link;
        info.name = os::FromUtf8(entry.name);
        info.fullPath = winFolder + L"\\" + info.name;
        entries.push_back(info);
        if (recursive && info.isFolder)
            EnumTree(folder / entry.name, info.fullPath, entries, recursive);
    }
}

}

std::wstring JoinPath(std::initializer_list<std::wstring> parts)
{
    std::wstring joined;
    for (const std::wstring& part : parts) {
        // The first part is known by its address, not its text, so an empty part still gets its
        // separator: 'a', '' and 'b' are joined with two backslashes in a row.
        if (&part != parts.begin())
            joined += L'\\';
        joined += part;
    }
    return joined;
}

std::wstring GetAppFilePath(const std::wstring& relativePath)
{
    std::wstring relative = relativePath;
    // Asking TrimText about one character at a time removes leading blanks only, by the same
    // notion of a blank as elsewhere. It must come before the separator trim, which would stop at
    // a blank in front of a slash.
    while (!relative.empty() && TrimText(relative.substr(0, 1)).empty())
        relative.erase(0, 1);
    relative = TrimPathSeparators(relative);
    return os::FromUtf8(os::ProgramFolder().string()) + L"\\" + relative;
}

int PageKindOfPath(const std::wstring& path)
{
    if (EndsWith(path, L".mqel", true))
        return PageType::Master;
    if (EndsWith(path, L".tqel", true))
        return PageType::Template;
    return PageType::Normal;
}

// One pass for each kind, backslashes first, so the order in a mixed run matters: '\/a' becomes
// 'a', but '/\a' becomes '\a'.
std::wstring TrimPathSeparators(const std::wstring& path)
{
    return TrimChars(TrimChars(path, L"\\"), L"/");
}

std::wstring GetParentFolder(const std::wstring& path)
{
    std::wstring converted = ToBackslashes(path);
    // A trailing separator counts as the last one: 'a\b\' gives 'a\b', not 'a'.
    size_t last = converted.rfind(L'\\');
    return last == std::wstring::npos ? converted : converted.substr(0, last);
}

std::wstring GetFileNameOfPath(const std::wstring& path)
{
    std::wstring converted = ToBackslashes(path);
    size_t last = converted.rfind(L'\\');
    // A path ending in a separator gives an empty name.
    return last == std::wstring::npos ? converted : converted.substr(last + 1);
}

std::wstring PathForDisplay(const std::wstring& path)
{
    return ToForwardSlashes(path);
}

std::wstring ToForwardSlashes(const std::wstring& text)
{
    std::wstring converted = text;
    for (wchar_t& ch : converted) {
        if (ch == L'\\')
            ch = L'/';
    }
    return converted;
}

bool IsPageFileName(const std::wstring& fileName)
{
    return EndsWith(fileName, L".qel", true) || EndsWith(fileName, L".mqel", true) ||
           EndsWith(fileName, L".tqel", true);
}

std::wstring GetPluginPngPath(const std::wstring& folder, const std::wstring& fileName)
{
    return folder + L"\\BIN\\" + WithoutLastFour(fileName) + L"png";
}

std::wstring GetPluginImagePath(const std::wstring& group, const std::wstring& fileName)
{
    return GetAppFilePath(L"plugins") + L"\\" + group + L"\\" + WithoutLastFour(fileName) + L"png";
}

bool PathExists(const std::wstring& path)
{
    // With the error code, a failed query gives false instead of throwing.
    std::error_code error;
    return !path.empty() && fs::exists(os::ResolveWinPath(path), error);
}

bool KeepDamagedCopy(const std::wstring& filePath)
{
    const fs::path original = os::ResolveWinPath(filePath);
    const std::wstring copy = filePath + L".damaged";
    // A missing original counts as success because there is nothing to preserve; the copy is tried
    // only when the entry exists.
    if (!os::EntryExists(original) || os::CopyFileOver(original, os::ResolveWinPath(copy)))
        return true;
    os::AskUser({.text = L"无法保留损坏文件的副本，文件没有保存：" + copy, .type = os::kPromptOk});
    return false;
}

bool EnsureFolder(const std::wstring& path)
{
    fs::path resolved = os::ResolveWinPath(path);
    // The order matters: an empty resolved path is refused first, and MakeFolder runs only when
    // the folder is not there yet.
    return !resolved.empty() && (os::IsFolder(resolved) || os::MakeFolder(resolved));
}

// Expects a path with a folder part, since GetParentFolder returns a bare file name unchanged.
bool EnsureParentFolder(const std::wstring& filePath)
{
    return EnsureFolder(GetParentFolder(filePath));
}

// Works from the top down because EnsureFolder makes a single level: base 'p' with 'a//b' ensures
// 'p\a' and then 'p\a\b'. The base itself must already exist, and a level that fails is not
// reported.
void EnsureFolderPath(const std::wstring& base, const std::wstring& relativePath)
{
    std::vector<std::wstring> parts;
    std::wstring relative = relativePath;
    for (wchar_t& ch : relative) {
        if (ch == L'/')
            ch = L'\\';
    }
    SplitString(parts, relative, L"\\", true);
    std::wstring folder = base;
    for (const std::wstring& part : parts) {
        if (part.empty())
            continue;
        folder += L"\\" + part;
        EnsureFolder(folder);
    }
}

bool CopyFolder(const std::wstring& source, const std::wstring& target)
{
    fs::path from = os::ResolveWinPath(source);
    fs::path to = os::ResolveWinPath(target);
    // Copying into the source itself would let the walk meet the folders it is creating. Source
    // and target being the same folder is refused here too.
    if (from.empty() || to.empty() || IsInside(to, from))
        return false;
    return CopyTree(from, to);
}

void DeleteFolder(const std::wstring& path)
{
    if (!path.empty())
        os::RemoveTree(os::ResolveWinPath(path));
}

bool RenamePath(const std::wstring& source, const std::wstring& target)
{
    // Three paths are involved: the source entry, the target with its last component as written,
    // and the target fully resolved, which serves only the clash test.
    fs::path from = os::ResolveWinPath(source);
    if (source.empty() || target.empty() || !os::EntryExists(from))
        return false;
    // The new name is kept as spelled, so a change of letter case sticks.
    std::wstring converted = ToBackslashes(target);
    size_t last = converted.rfind(L'\\');
    // Only the folder part is resolved; resolving the whole text could give back the old spelling
    // of an existing name.
    fs::path to = last == std::wstring::npos
                      ? fs::path(os::ToUtf8(converted))
                      : os::ResolveWinPath(converted.substr(0, last + 1)) / os::ToUtf8(converted.substr(last + 1));
    fs::path existing = os::ResolveWinPath(target);
    // When just the letter case changes, the resolved target can be the source entry itself, and
    // that must not count as a clash.
    if (os::EntryExists(existing) && !os::IsSameEntry(from, existing))
        return false;
    return os::RenameEntry(from, to);
}

std::set<std::wstring> ListFolder(const std::wstring& folder, bool foldersOnly)
{
    std::set<std::wstring> names;
    bool ok = false;
    for (const os::FolderEntry& entry : os::ListEntries(os::ResolveWinPath(folder), ok)) {
        bool isFolder = entry.kind == os::EntryKind::Folder;
        bool isFile = entry.kind == os::EntryKind::File || entry.kind == os::EntryKind::Link;
        // Entries of other kinds appear in neither listing. Names that become equal after trimming
        // and lower-casing merge in the set, so its size can be below the number of entries.
        if (foldersOnly ? isFolder : isFile)
            names.insert(LowerCaseAZ(TrimText(os::FromUtf8(entry.name))));
    }
    return names;
}

void EnumFolderEntries(const std::wstring& folder, std::vector<FolderEntryInfo>& entries, bool recursive)
{
    EnumTree(os::ResolveWinPath(folder), folder, entries, recursive);
}
