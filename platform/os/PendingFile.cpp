#include "platform/os/PendingFile.h"

#include "platform/os/FileSystemDetail.h"
#include "platform/os/StaleTempFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

PendingFile::PendingFile(const std::filesystem::path& target, Leftovers leftovers) : target_(target)
{
    std::filesystem::path folder = target.parent_path();
    folder_ = folder.empty() ? std::filesystem::path(".") : folder;
    if (leftovers == Leftovers::Remove)
        RemoveStaleTempFiles(folder_, target.filename().string());
    temp_ = folder_ / TempName(target.filename().string());
    struct stat old;
    mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0666;
    if (!OpenUnnamed(mode)) {
        fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        named_ = fd_ >= 0;
    }
    if (fd_ >= 0)
        flock(fd_, LOCK_EX);
    if (fd_ >= 0 && mode != 0666)
        fchmod(fd_, mode);
}

PendingFile::~PendingFile()
{
    // A failed write is told by its errno after the temporary file goes.
    const int failure = errno;
    if (fd_ >= 0) {
        if (named_)
            unlink(temp_.c_str());
        close(fd_);
    }
    errno = failure;
}

bool PendingFile::OpenUnnamed(unsigned mode)
{
    // The name is given through the descriptor's entry under /proc.
    if (access("/proc/self/fd", X_OK) != 0)
        return false;
    fd_ = open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    return fd_ >= 0;
}

bool PendingFile::Name()
{
    if (named_)
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    named_ = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0;
    return named_;
}

bool PendingFile::Write(const char* data, size_t size)
{
    return WriteAll(fd_, data, size);
}

void PendingFile::StartWriteBack()
{
    // A length of 0 reaches the end of the file. Only a hint: Commit's
    // flush is what makes the bytes last.
    sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool PendingFile::Commit()
{
    return Replace() && SyncFolder(folder_);
}

bool PendingFile::CommitFolderLater()
{
    return Replace();
}

bool PendingFile::Flush()
{
    if (flushed_ == FlushState::NotYet)
        flushed_ = fd_ >= 0 && !Faulted(FileOp::Flush) && fsync(fd_) == 0 ? FlushState::Done : FlushState::Failed;
    return flushed_ == FlushState::Done;
}

bool PendingFile::Replace()
{
    const bool flushed = Flush();
    // The file keeps its lock until it has taken the target's place, so no
    // other writer takes it for a leftover.
    const bool replaced = flushed && Name() && !Faulted(FileOp::Rename) && rename(temp_.c_str(), target_.c_str()) == 0;
    const int failure = errno;
    if (!replaced && named_)
        unlink(temp_.c_str());
    named_ = false;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!replaced)
        errno = failure;
    return replaced && closed;
}

}
