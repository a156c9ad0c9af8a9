/*
 * Replaces and reads whole files through POSIX descriptors. Write fills a temporary file under a
 * random name, syncs and closes it, and only then renames it over the target; a failure on the way
 * removes the temporary file. Read sizes its buffer from the file's status and fills it completely
 * or fails.
 */
#include "store/CWholeFile.h"

#include "store/CFileFaults.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Gives up the descriptor before closing it, so the destructor does not close it again, and
    // reports the result, which the destructor has no way to do.
    bool Close()
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, CWholeFile::Bytes bytes)
{
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        if (CFileFaults::ShouldFail(FileOp::Write))
            return false;
        // The call may take fewer bytes than offered: if 60 of 100 are written, the next round
        // starts at offset 60 with 40 left. An interrupted call is simply repeated.
        ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= size_t(written);
    }
    return true;
}

bool ReadAll(int fd, uint8_t* at, size_t left)
{
    while (left > 0) {
        if (CFileFaults::ShouldFail(FileOp::Read))
            return false;
        ssize_t got = ::read(fd, at, left);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early, for instance because it shrank after its size was
        // taken, and counts as a failure.
        if (got <= 0)
            return false;
        at += got;
        left -= size_t(got);
    }
    return true;
}

// A new file beside the target, opened exclusively so that two savers never
// share one temporary file.
int CreateTemporary(const std::string& path, std::string& tempPath)
{
    static const char kDigits[] = "0123456789abcdef";
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = path + ".~";
        // Appends eight hex digits, lowest four bits first: 0x1234abcd gives "dcba4321".
        for (unsigned bits = random(), i = 0; i < 8; ++i, bits >>= 4)
            tempPath += kDigits[bits & 0xF];
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that is already taken is worth another attempt; other errors go straight
        // back to the caller as a negative descriptor.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteTemporary(int fd, std::initializer_list<CWholeFile::Bytes> parts)
{
    FileDescriptor file(fd);
    for (CWholeFile::Bytes part : parts)
        if (!WriteAll(file.Get(), part))
            return false;
    // The data must reach the disk before the rename makes it the target's content, and an error
    // reported by the close also fails the write.
    return ::fsync(file.Get()) == 0 && file.Close();
}

}

bool CWholeFile::Write(const std::string& path, std::initializer_list<Bytes> parts)
{
    std::string tempPath;
    int fd = CreateTemporary(path, tempPath);
    if (fd < 0)
        return false;
    bool written = WriteTemporary(fd, parts);
    if (written && !CFileFaults::ShouldFail(FileOp::Rename) && ::rename(tempPath.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tempPath.c_str());
    return false;
}

bool CWholeFile::Read(const std::string& path, std::vector<uint8_t>& content, size_t maxBytes)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    content.resize(std::min(size_t(info.st_size), maxBytes));
    if (ReadAll(file.Get(), content.data(), content.size()))
        return true;
    // Bytes from a partial read are dropped, so the caller does not mistake them for content.
    content.clear();
    return false;
}
