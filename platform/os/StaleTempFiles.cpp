/*
 * Clears leftover temporary files by listing a folder, picking entries by name and deleting those
 * whose lock can be taken. The three public functions share that scan and differ in the name test
 * and in whether sub-folders are collected for a later visit. Failures are passed over, as nothing
 * is reported to the caller.
 */
#include "platform/os/StaleTempFiles.h"

#include "platform/os/FileSystemDetail.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

namespace os {
namespace {

// Removes the file when no writer holds it.
void RemoveUnlessHeld(int folderFd, const char* name)
{
    // O_NONBLOCK keeps a named pipe with a matching name from blocking the open, and O_NOFOLLOW
    // refuses a link whose type the listing did not tell.
    const int fd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folderFd, name, 0);
    close(fd);
}

// The folder's entries by name only (a write runs this for its folder, so
// entries are not looked at one by one); the sub-folders into below when
// asked for.
template <class Wanted>
void RemoveIn(const std::filesystem::path& folder, Wanted&& wanted, std::vector<std::filesystem::path>* below)
{
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    // closedir closes the descriptor it was given, so the duplicate leaves folderFd usable by
    // openat and closed separately.
    DIR* dir = fdopendir(dup(folderFd));
    if (!dir) {
        close(folderFd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && wanted(name))
            RemoveUnlessHeld(folderFd, entry->d_name);
        else if (below && (entry->d_type == DT_DIR || (entry->d_type == DT_UNKNOWN && IsRealFolder(folder / name))))
            below->push_back(folder / name);
    }
    closedir(dir);
    close(folderFd);
}

}

void RemoveStaleTempFiles(const std::filesystem::path& folder, const std::string& targetName)
{
    RemoveIn(folder, [&](const std::string& name) { return IsTempNameOf(name, targetName); }, nullptr);
}

void RemoveStaleTempFilesIn(const std::filesystem::path& folder)
{
    RemoveIn(folder, [](const std::string& name) { return IsTempName(name); }, nullptr);
}

void RemoveStaleTempFilesBelow(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> folders{root};
    while (!folders.empty()) {
        // Taken out before the scan, because RemoveIn appends to this same vector and may
        // reallocate it.
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        RemoveIn(folder, [](const std::string& name) { return IsTempName(name); }, &folders);
    }
}

}
