#pragma once
// Paths and folders. Paths are the program's own texts in Windows form ("\"
// between components, letter case ignored); every access to the disk turns
// them into file-system paths through os::ResolveWinPath. Folder paths come
// without a trailing separator. Symbolic links are never followed by the
// folder helpers: a link is listed, copied and deleted as a link.
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// --- Taking paths apart ----------------------------------------------------------
// The texts joined with "\" between them.
std::wstring JoinPath(std::initializer_list<std::wstring> parts);
// The program folder + "\" + the relative path without its leading blanks,
// then without backslashes and then slashes at both of its ends.
std::wstring GetAppFilePath(const std::wstring& relativePath);
// The page kind a page file's name gives: ".mqel" master, ".tqel"
// template, anything else a normal page (PageType).
int PageKindOfPath(const std::wstring& path);
// The path without backslashes at either end, then without slashes.
std::wstring TrimPathSeparators(const std::wstring& path);
// After "//" and then "/" become "\": the text before the last "\" (the whole
// text when there is none).
std::wstring GetParentFolder(const std::wstring& path);
// After the same conversion: the text after the last "\".
std::wstring GetFileNameOfPath(const std::wstring& path);
std::wstring ToForwardSlashes(const std::wstring& text);
// A path as the user reads it: with the platform's separator.
std::wstring PathForDisplay(const std::wstring& path);
// ".qel", ".mqel" or ".tqel", ignoring case.
bool IsPageFileName(const std::wstring& fileName);
// folder + "\BIN\" + the name without its last four characters + "png".
std::wstring GetPluginPngPath(const std::wstring& folder, const std::wstring& fileName);
// GetAppFilePath("plugins") + "\" + group + "\" + the name without its last
// four characters + "png".
std::wstring GetPluginImagePath(const std::wstring& group, const std::wstring& fileName);

// --- Files and folders on disk -----------------------------------------------------
// A file or folder (a link counts by what it points to).
bool PathExists(const std::wstring& path);
// True when the path is a folder; otherwise creates that one folder (its
// parent must exist) and tells whether that worked.
bool EnsureFolder(const std::wstring& path);
bool EnsureParentFolder(const std::wstring& filePath);
// Copies a file that loaded damaged beside itself as "<name>.damaged" before
// it is first overwritten; nothing to do when the file is gone. When the copy
// cannot be made the user is told and the result is false: the caller must
// then not overwrite the file.
bool KeepDamagedCopy(const std::wstring& filePath);
// Creates every level of the relative path below the base.
void EnsureFolderPath(const std::wstring& base, const std::wstring& relativePath);
// Copies the source folder's entries into the target (only the target's last
// level is created), overwriting files; the first failure stops the copy with
// false and what was copied stays. A target inside the source is refused.
bool CopyFolder(const std::wstring& source, const std::wstring& target);
// Deletes the folder and everything in it; failures are ignored, so callers
// that must know test for the folder afterwards.
void DeleteFolder(const std::wstring& path);
// rename(2); false when the source does not exist, when the target names
// another existing entry, or when the rename fails. Changing only the letter
// case of a name works.
bool RenamePath(const std::wstring& source, const std::wstring& target);
// The trimmed, lower-cased names of the folder's sub-folders, or else of its
// files (links included).
std::set<std::wstring> ListFolder(const std::wstring& folder, bool foldersOnly);

struct FolderEntryInfo {
    bool isFolder = false;
    std::wstring name;
    std::wstring fullPath;
    bool isLink = false;
};
// Appends the folder's entries in the file system's order; when recursive,
// a sub-folder's entries follow its own entry. Links are never entered.
void EnumFolderEntries(const std::wstring& folder, std::vector<FolderEntryInfo>& entries, bool recursive);
