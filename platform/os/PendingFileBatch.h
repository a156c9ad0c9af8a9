#pragma once
// The files of one run that writes many at once (a whole site's build),
// made to last together. Each file's bytes go to a temporary file beside its
// target as they come (PendingFile) and the disk starts writing them; Finish
// flushes every waiting file in one pass, renames each over its target and
// then flushes each folder written into once. A target is untouched until
// its rename and is renamed only once its new bytes are on the disk, so a
// crash or a failure at any point leaves every target whole, old or new.
//
// Leftovers of killed writers in a folder are removed once, before the
// batch's first file there. Each waiting file holds a descriptor: past kMaxPending of them the batch
// commits those it has (flush, renames) and goes on; the folders still wait
// for Finish.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class PendingFile;

class PendingFileBatch {
public:
    static constexpr size_t kMaxPending = 256;

    // What the batch could not make last. A file here kept what it held
    // before the batch; a folder here has its files in place, only their new
    // names may not survive a power cut.
    struct Failures {
        std::vector<std::filesystem::path> files;
        std::vector<std::filesystem::path> folders;
    };

    PendingFileBatch();
    // Files still waiting are dropped; their targets stay as they were.
    ~PendingFileBatch();
    PendingFileBatch(const PendingFileBatch&) = delete;
    PendingFileBatch& operator=(const PendingFileBatch&) = delete;

    // The target's new bytes, replacing any the batch holds for it. False
    // (and the target listed with the failures) when they cannot be put in
    // a temporary file; the target then keeps what it held before.
    bool Write(const std::filesystem::path& target, std::string_view bytes);
    // The target will hold exactly these bytes: the batch's for it, else the
    // file's own.
    bool Holds(const std::filesystem::path& target, std::string_view bytes) const;
    // What the run that writes the batch sees, as if it were on the disk
    // already: the target exists, and its bytes.
    bool Exists(const std::filesystem::path& target) const;
    bool Read(const std::filesystem::path& target, std::string& bytes) const;
    // Makes every waiting file take its target's place and every folder
    // written into last; gives what failed, each path once, in path order.
    Failures Finish();

private:
    struct Waiting {
        std::unique_ptr<PendingFile> file;
        std::string bytes;
    };

    // Flushes the waiting files together and renames each into place.
    void CommitWaiting();

    std::map<std::filesystem::path, Waiting> waiting_;
    // Folders written into, and those already cleared of leftovers.
    std::set<std::filesystem::path> folders_;
    std::set<std::filesystem::path> cleared_;
    std::set<std::filesystem::path> failedFiles_;
};

}
