#include "platform/os/PendingFile.h"

#include "platform/os/FileSystemDetail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

PendingFile::PendingFile(const std::filesystem::path& target) : target_(target)
{
    std::filesystem::path folder = target.parent_path();
    folder_ = folder.empty() ? std::filesystem::path(".") : folder;
    temp_ = folder_ / TempName(target.filename().string());
    struct stat old;
    mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0666;
    fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0 && mode != 0666)
        fchmod(fd_, mode);
}

PendingFile::~PendingFile()
{
    if (fd_ >= 0) {
        close(fd_);
        unlink(temp_.c_str());
    }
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

bool PendingFile::Replace()
{
    bool flushed = !Faulted(FileOp::Flush) && fsync(fd_) == 0;
    bool closed = close(fd_) == 0;
    fd_ = -1;
    if (flushed && closed && !Faulted(FileOp::Rename) && rename(temp_.c_str(), target_.c_str()) == 0)
        return true;
    unlink(temp_.c_str());
    return false;
}

}
