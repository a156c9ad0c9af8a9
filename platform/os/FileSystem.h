#pragma once
// File and folder primitives on file-system paths (see WinPath.h for turning
// the program's own names into such paths).
//
// Symbolic links are never followed by the tree operations: a link found
// inside a folder is listed, copied and removed as a link, so a link to an
// outside folder can never make the program touch that folder.
//
// Whole files are written to a temporary file in the same folder, flushed and
// renamed over the target, and the folder is flushed after the rename, so a
// crash, a power cut or a full disk keeps either the last good copy or the
// new one. Temporary names are random and always within the name limit.
//
// When a write, a folder's creation or a read fails, errno is left as the
// failing call set it, whatever the clean-up did afterwards, so that the
// caller can tell the user why (a full disk, no permission, ...).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/UninitializedAllocator.h"

namespace os {

enum class EntryKind { File, Folder, Link, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// A folder, or a link to one.
bool IsFolder(const std::filesystem::path& path);
// A folder itself, not a link to one.
bool IsRealFolder(const std::filesystem::path& path);
// Anything at all, a dangling link included.
bool EntryExists(const std::filesystem::path& path);
// Both paths name one existing entry (links not followed).
bool IsSameEntry(const std::filesystem::path& a, const std::filesystem::path& b);

// Creates that one folder; its parent must exist.
bool MakeFolder(const std::filesystem::path& path);
// Creates the folder and any missing parents.
bool MakeFolders(const std::filesystem::path& path);

// The entries of a folder except "." and "..", in the file system's order;
// ok is false when the folder cannot be read.
std::vector<FolderEntry> ListEntries(const std::filesystem::path& folder, bool& ok);

// Removes a folder with everything in it, links as links; an entry that
// cannot be removed is left and the rest still goes. Does nothing unless the
// path is a real folder.
void RemoveTree(const std::filesystem::path& folder);

// Replaces the target with a copy of the source file's bytes.
bool CopyFileOver(const std::filesystem::path& source, const std::filesystem::path& target);
// Replaces the target with a link holding the source link's text.
bool CopyLinkOver(const std::filesystem::path& source, const std::filesystem::path& target);

// rename(2), refusing to replace an existing other entry; a change of letter
// case only (the same entry under both names) is allowed.
bool RenameEntry(const std::filesystem::path& source, const std::filesystem::path& target);

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Makes the renames in the folder survive a power cut.
bool SyncFolder(const std::filesystem::path& folder);
// The file exists and holds exactly these bytes.
bool FileHoldsBytes(const std::filesystem::path& path, std::string_view bytes);

// Reads the whole file; with needWrite the file must also be writable by us.
// A file of more than maxBytes is not read and gives false.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, bool needWrite = false,
                   std::uintmax_t maxBytes = UINTMAX_MAX);

// Reads the file's first headSize bytes into head (headRead tells how many
// it had) and every byte after them straight into rest, sized exactly: a
// file format with a fixed header gets its body without a copy. A file of
// more than maxBytes is not read and gives false.
bool ReadFileSplit(const std::filesystem::path& path, void* head, size_t headSize, size_t& headRead,
                   FileBytes& rest, std::uintmax_t maxBytes = UINTMAX_MAX);

// The size of a file (links followed); none when it cannot be looked at.
std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path);

// Fault injection for tests: the hook is asked before each write, flush,
// rename, folder flush and read of the functions above; returning true
// makes it fail.
enum class FileOp { Write, Flush, Rename, Read, SyncFolder };
using FileFaultHook = std::function<bool(FileOp)>;
FileFaultHook SetFileFaultHook(FileFaultHook hook);

}
