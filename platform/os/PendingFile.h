#pragma once
// A file beside the target that becomes the target only when complete: its
// bytes go to a temporary file in the same folder, which Commit flushes,
// renames over the target and makes last by flushing the folder. Dropped
// uncommitted, the temporary file goes and the target stays as it was.
#include <cstddef>
#include <filesystem>

namespace os {

class PendingFile {
public:
    explicit PendingFile(const std::filesystem::path& target);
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

private:
    // Flushes, closes and renames the temporary file over the target.
    bool Replace();

    std::filesystem::path folder_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
};

}
