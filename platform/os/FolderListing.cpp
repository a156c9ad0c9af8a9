/*
 * Finds a name in a folder whatever its letter case, from listings held in memory and kept current
 * through inotify. FindNoCase and Add both start with ApplyEvents, which brings the held listings
 * up to date, then call Listed, which returns the folder's listing or builds it. folders_ (path to
 * listing) and watched_ (watch to path) mirror each other and must change together, as they do in
 * Listed and Forget. A listing that may have gone stale is dropped whole and rebuilt when next
 * asked for.
 */
#include "platform/os/FolderListing.h"

#include "platform/os/WinPath.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {
namespace {

// Only changes of names matter here, so writes to a file's contents are not asked for. IN_ONLYDIR
// makes the watch fail on a path that is no folder.
constexpr uint32_t kWatchedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                   | IN_MOVE_SELF | IN_ONLYDIR;
// The watch no longer shows what the path holds.
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// Must have room for at least one event with the longest file name, or read fails instead of
// returning it.
constexpr size_t kEventBufferBytes = 16 * 1024;

using Names = std::set<std::pair<std::string, std::string>>;

void AddName(Names& names, const std::string& name)
{
    names.emplace(FoldedName(name), name);
}

bool ReadNames(const std::string& folder, Names& names)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            AddName(names, name);
    }
    closedir(dir);
    return true;
}

// The first by byte order of the spellings of `key` in either list.
std::optional<std::string> FirstSpelling(const Names& onDisk, const Names& added, const std::string& key)
{
    std::optional<std::string> first;
    for (const Names* names : {&onDisk, &added}) {
        // The empty spelling sorts before any other, so this lands on the first entry of `key`.
        // With "README" and "Readme" on the disk it finds "README", since 'E' sorts before 'e'.
        const auto found = names->lower_bound({key, std::string()});
        if (found != names->end() && found->first == key && (!first || found->second < *first))
            first = found->second;
    }
    return first;
}

std::string FolderOf(const std::filesystem::path& entry)
{
    // A bare "a.txt" has no parent path and belongs to ".".
    const std::string folder = entry.parent_path().string();
    return folder.empty() ? "." : folder;
}

}

// Non-blocking, so that ApplyEvents ends when the queue is empty instead of waiting for the next
// change.
FolderListing::FolderListing() : notify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderListing::~FolderListing() = default;

std::optional<std::string> FolderListing::FindNoCase(const std::string& folder, const std::string& name)
{
    ApplyEvents();
    const std::string key = FoldedName(name);
    if (const Folder* listed = Listed(folder))
        return FirstSpelling(listed->onDisk, listed->added, key);
    Names names;
    if (!ReadNames(folder, names))
        return std::nullopt;
    return FirstSpelling(names, {}, key);
}

void FolderListing::Add(const std::filesystem::path& entry)
{
    ApplyEvents();
    if (Folder* listed = Listed(FolderOf(entry)))
        AddName(listed->added, entry.filename().string());
}

FolderListing::Folder* FolderListing::Listed(const std::string& folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        Forget(folder);
        return nullptr;
    }
    const auto found = folders_.find(folder);
    if (found != folders_.end() && found->second.device == info.st_dev && found->second.inode == info.st_ino)
        return &found->second;
    // Another folder took the path: its listing starts afresh.
    Forget(folder);
    if (!notify_.IsOpen())
        return nullptr;
    // Watched before it is read, so that no change falls between the two.
    const int watch = inotify_add_watch(notify_.Get(), folder.c_str(), kWatchedChanges);
    if (watch < 0)
        return nullptr;
    // The same folder under another path shares the watch: one listing.
    if (const auto other = watched_.find(watch); other != watched_.end()) {
        // The watch itself stays, because the new listing takes it over; Forget would remove it.
        folders_.erase(other->second);
        watched_.erase(other);
    }
    Folder listed;
    listed.watch = watch;
    listed.device = info.st_dev;
    listed.inode = info.st_ino;
    if (!ReadNames(folder, listed.onDisk)) {
        inotify_rm_watch(notify_.Get(), watch);
        return nullptr;
    }
    watched_[watch] = folder;
    return &(folders_[folder] = std::move(listed));
}

void FolderListing::ApplyEvents()
{
    if (!notify_.IsOpen())
        return;
    alignas(inotify_event) char buffer[kEventBufferBytes];
    for (;;) {
        const ssize_t got = read(notify_.Get(), buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len counts the name with its padding, so this steps to the next event.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Changes were lost: every folder is read again when next asked.
                ForgetAll();
                continue;
            }
            // Events of a dropped watch can still be queued, such as the IN_IGNORED that removing
            // it causes; they find no entry and are skipped.
            const auto watched = watched_.find(event->wd);
            if (watched == watched_.end())
                continue;
            if (event->mask & kFolderGone) {
                Forget(watched->second);
                continue;
            }
            Folder& folder = folders_[watched->second];
            const std::pair<std::string, std::string> entry{FoldedName(event->name), event->name};
            if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                // A name the run gave is on the disk now: listed there only.
                folder.added.erase(entry);
                // A file made after the watch began but before the read ended can be seen by both;
                // the set keeps it once.
                folder.onDisk.insert(entry);
            } else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                folder.onDisk.erase(entry);
            }
        }
    }
}

void FolderListing::Forget(const std::string& folder)
{
    // `folder` may refer to the string held in either map, so it must not be read once the erasing
    // starts.
    const auto found = folders_.find(folder);
    if (found == folders_.end())
        return;
    watched_.erase(found->second.watch);
    inotify_rm_watch(notify_.Get(), found->second.watch);
    folders_.erase(found);
}

void FolderListing::ForgetAll()
{
    while (!folders_.empty())
        Forget(folders_.begin()->first);
}

}
