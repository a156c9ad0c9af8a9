#pragma once
// The entries of the folders one run writes into, for finding a name under
// another letter case (ResolveWinPath). A run that adds hundreds of files to
// one folder would otherwise read the whole folder for each new file. Each
// folder is read once, at its first lookup, and a watch on it keeps the
// listing current with every entry made, removed or renamed there: the
// run's own files and any another program puts there meanwhile. Names the
// run will give its waiting files count as entries already (Add). A folder
// that cannot be watched is read at each lookup, as without a listing.
// Not thread-safe: one owner, or its callers hold a lock.
#include "platform/os/UniqueFd.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace os {

class FolderListing {
public:
    FolderListing();
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The folder's entry whose name equals `name` ignoring letter case (the
    // first by byte order when several do), or nothing.
    std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);
    // The run will make this entry: later lookups in its folder find it.
    void Add(const std::filesystem::path& entry);

private:
    // (folded name, spelling): the spellings of one name together, in byte
    // order.
    using Names = std::set<std::pair<std::string, std::string>>;
    struct Folder {
        int watch = -1;
        dev_t device = 0;
        ino_t inode = 0;
        Names onDisk;
        Names added;
    };

    // The folder's listing, read and watched on first use; null when the
    // folder cannot be watched.
    Folder* Listed(const std::string& folder);
    void ApplyEvents();
    void Forget(const std::string& folder);
    void ForgetAll();

    UniqueFd notify_;
    std::map<std::string, Folder> folders_;
    std::map<int, std::string> watched_;  // watch -> folder
};

}
