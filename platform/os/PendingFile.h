#pragma once
// A file beside the target that becomes the target only when complete: its
// bytes go to a temporary file in the same folder, which Commit flushes,
// renames over the target and makes last by flushing the folder. Dropped
// uncommitted, the temporary file goes and the target stays as it was.
//
// Where the file system allows it the temporary file has no name until
// Commit gives it one just before the rename, so a program killed while
// writing leaves nothing in the folder; otherwise it is named at once. While
// named it is locked, and leftovers of the same target that no writer holds
// any more are removed when the next one starts (StaleTempFiles.h).
#include <cstddef>
#include <filesystem>

namespace os {

class PendingFile {
public:
    // Who removes the target's leftovers before the write: the constructor,
    // or a caller writing many files into a folder, once for all of them
    // (RemoveStaleTempFilesIn).
    enum class Leftovers { Remove, LeftToCaller };

    explicit PendingFile(const std::filesystem::path& target, Leftovers leftovers = Leftovers::Remove);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const char* data, size_t size);
    // Sets the disk writing what was written so far without waiting for
    // it, so that a writer making its bytes as it goes leaves Commit's
    // flush less to wait for.
    void StartWriteBack();
    bool Commit();
    // Commit without the folder's flush, which the caller does once for
    // many files.
    bool CommitFolderLater();
    // Makes the bytes last without renaming yet; the commits then only
    // rename. Flushing many files at once, each from its own thread, lets
    // the file system commit them together rather than one by one. A
    // failed flush is never tried again: the disk may have dropped pages
    // whose error the first flush took away.
    bool Flush();

private:
    // Opens the temporary file without a name; false where the file system
    // cannot.
    bool OpenUnnamed(unsigned mode);
    // Gives the unnamed temporary file its name.
    bool Name();
    // Flushes unless done, closes and renames the temporary file over the
    // target.
    bool Replace();

    std::filesystem::path folder_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    enum class FlushState { NotYet, Done, Failed };

    int fd_ = -1;
    bool named_ = false;
    FlushState flushed_ = FlushState::NotYet;
};

}
