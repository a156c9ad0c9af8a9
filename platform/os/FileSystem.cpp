/*
 * Carries out file and folder work with POSIX calls. Reading goes through ReadChunks, or through
 * ReadFileSplit's own loop where the bytes must land directly in the caller's buffers. Whole-file
 * replacement goes through PendingFile, whose Commit is reached only after every byte was written.
 * Reads, writes, folder flushes and renames here first ask Faulted, which consults the hook shared
 * under a lock.
 */
#include "platform/os/FileSystem.h"

#include "platform/os/FileSystemDetail.h"
#include "platform/os/PendingFile.h"
#include "platform/os/Random.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace os {
namespace {

std::mutex& HookLock()
{
    static std::mutex lock;
    return lock;
}

FileFaultHook& Hook()
{
    static FileFaultHook hook;
    return hook;
}

}

// The hook is copied under the lock and called after its release, so a hook may itself call
// SetFileFaultHook without deadlock. With no hook installed nothing fails.
bool Faulted(FileOp op)
{
    FileFaultHook hook;
    {
        std::lock_guard<std::mutex> guard(HookLock());
        hook = Hook();
    }
    // An injected fault reads as the disk's own failure would.
    const bool faulted = hook && hook(op);
    if (faulted)
        errno = EIO;
    return faulted;
}

namespace {

// Link can come out only when the mode was taken without following links, as the callers do with
// AT_SYMLINK_NOFOLLOW.
EntryKind KindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return EntryKind::Link;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISREG(mode))
        return EntryKind::File;
    return EntryKind::Other;
}

}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        if (Faulted(FileOp::Write))
            return false;
        // write may take fewer bytes than asked: if 60 of 100 go out, the next turn offers the
        // remaining 40. An interrupted call is repeated with nothing advanced.
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

namespace {

// Reads the file to its end in chunks, handing each to `take`; false on a
// read error or when `take` refuses a chunk.
template <class Take>
bool ReadChunks(int fd, Take&& take)
{
    char buffer[65536];
    while (true) {
        if (Faulted(FileOp::Read))
            return false;
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and counts as success; a negative result is a read error.
        if (got <= 0)
            return got == 0;
        // The view points into the local buffer, which the next read overwrites, so take must copy
        // what it wants to keep.
        if (!take(std::string_view(buffer, size_t(got))))
            return false;
    }
}

}

namespace {

constexpr size_t kNameMax = 255;
constexpr size_t kTempDigits = 16;
constexpr char kTempExtension[] = ".tmp";
// "." + the 16 digits + ".tmp".
constexpr size_t kTempSuffixLength = 1 + kTempDigits + sizeof kTempExtension - 1;

// The part of the target's name a temporary name keeps: all of it, or as much
// as fits the name limit, cut at a character boundary.
std::string TempStem(const std::string& target)
{
    // The suffix takes 1 + 16 + 4 = 21 bytes and the leading dot one more, which leaves 255 - 1 -
    // 21 = 233 bytes for the stem.
    size_t keep = std::min(target.size(), kNameMax - 1 - kTempSuffixLength);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so cutting before it would split
    // that character. With a three-byte character at 232 to 234, keep steps back from 233 to 232.
    // A name kept whole skips the loop.
    while (keep > 0 && keep < target.size() && (static_cast<unsigned char>(target[keep]) & 0xC0) == 0x80)
        --keep;
    return target.substr(0, keep);
}

}

std::string TempName(const std::string& target)
{
    return "." + TempStem(target) + "." + RandomHex(kTempDigits / 2) + kTempExtension;
}

bool IsTempName(const std::string& name)
{
    // The length test demands at least one stem character and keeps the subtraction below from
    // wrapping. ".a.0123456789abcdef.tmp" has 23 characters, so its second dot is expected at
    // index 23 - 21 = 2.
    if (name.size() <= 1 + kTempSuffixLength || name[0] != '.' || !name.ends_with(kTempExtension))
        return false;
    const size_t digits = name.size() - kTempSuffixLength;
    if (name[digits] != '.')
        return false;
    for (size_t i = digits + 1; i < digits + 1 + kTempDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool IsTempNameOf(const std::string& name, const std::string& target)
{
    // IsTempName must come first, since it guarantees the length this subtraction relies on. The
    // target is shortened by TempStem as in TempName, so long names still match.
    return IsTempName(name) && name.compare(1, name.size() - 1 - kTempSuffixLength, TempStem(target)) == 0;
}

// Makes a rename in the folder survive a power cut. A file system that cannot
// flush folders (EINVAL) has nothing more to do.
bool SyncFolder(const std::filesystem::path& folder)
{
    if (Faulted(FileOp::SyncFolder))
        return false;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

namespace {

void RemoveTreeAt(int parentFd, const char* name)
{
    // O_NOFOLLOW makes the open fail if the name is a link, even one put in the folder's place
    // after it was listed. Working relative to parentFd keeps the descent inside the folder
    // already opened.
    int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // From here the DIR owns fd and closedir closes it; only a failed fdopendir leaves it to be
    // closed by hand.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    // The names are gathered before anything is removed, because readdir need not give a
    // consistent listing while entries disappear.
    std::vector<FolderEntry> entries;
    while (dirent* entry = readdir(dir)) {
        std::string child = entry->d_name;
        struct stat info;
        if (child == "." || child == ".." || fstatat(fd, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.push_back({child, KindOf(info.st_mode)});
    }
    for (const FolderEntry& entry : entries) {
        if (entry.kind == EntryKind::Folder)
            RemoveTreeAt(fd, entry.name.c_str());
        else
            unlinkat(fd, entry.name.c_str(), 0);
    }
    closedir(dir);
    // The folder goes last, as it must be empty. If a child could not be removed, this fails too
    // and the folder stays.
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

}

bool IsFolder(const std::filesystem::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRealFolder(const std::filesystem::path& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EntryExists(const std::filesystem::path& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Device and inode together identify an entry, so two hard links to one file also count as the
// same.
bool IsSameEntry(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat first, second;
    return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool MakeFolder(const std::filesystem::path& path)
{
    return mkdir(path.c_str(), 0777) == 0;
}

bool MakeFolders(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The answer comes from the final state, not from error, so a folder that already existed
    // counts as success.
    return IsFolder(path);
}

std::vector<FolderEntry> ListEntries(const std::filesystem::path& folder, bool& ok)
{
    std::vector<FolderEntry> entries;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    ok = dir != nullptr;
    if (!dir) {
        if (fd >= 0)
            close(fd);
        return entries;
    }
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        struct stat info;
        // An entry that vanishes between readdir and this look is left out without making ok
        // false.
        if (name == "." || name == ".." || fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.push_back({name, KindOf(info.st_mode)});
    }
    closedir(dir);
    return entries;
}

void RemoveTree(const std::filesystem::path& folder)
{
    if (IsRealFolder(folder))
        RemoveTreeAt(AT_FDCWD, folder.c_str());
}

bool CopyFileOver(const std::filesystem::path& source, const std::filesystem::path& target)
{
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info;
    // A folder can also be opened for reading, so the kind is checked on the open descriptor
    // before anything is copied.
    bool regular = fstat(in, &info) == 0 && S_ISREG(info.st_mode);
    PendingFile out(target);
    bool ok = regular && out.IsOpen()
        && ReadChunks(in, [&](std::string_view chunk) { return out.Write(chunk.data(), chunk.size()); });
    close(in);
    return ok && out.Commit();
}

bool CopyLinkOver(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::path linkText = std::filesystem::read_symlink(source, error);
    if (error || IsRealFolder(target))
        return false;
    // symlink refuses a name that exists, so the old entry goes first. The source's text was read
    // before that, so an unreadable source leaves the target alone.
    unlink(target.c_str());
    return symlink(linkText.c_str(), target.c_str()) == 0;
}

bool RenameEntry(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // Where the file system ignores case, "Foo" and "foo" reach one inode, so the target exists
    // but is the same entry and the rename goes ahead.
    if (!EntryExists(source) || (EntryExists(target) && !IsSameEntry(source, target)))
        return false;
    return !Faulted(FileOp::Rename) && rename(source.c_str(), target.c_str()) == 0;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    PendingFile file(path);
    return file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

bool FileHoldsBytes(const std::filesystem::path& path, std::string_view bytes)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    size_t at = 0;
    const auto matches = [&](std::string_view chunk) {
        // at never passes bytes.size() while chunks match, so the subtraction cannot wrap; a chunk
        // that is too long ends the reading.
        const bool fits = chunk.size() <= bytes.size() - at && bytes.compare(at, chunk.size(), chunk) == 0;
        at += chunk.size();
        return fits;
    };
    // The size test spares reading a file that cannot match. The closing test of at catches one
    // that became shorter while it was read.
    const bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && std::uintmax_t(info.st_size) == bytes.size()
        && ReadChunks(fd, matches) && at == bytes.size();
    close(fd);
    return same;
}

bool ReadFileChunks(const std::filesystem::path& path, const std::function<bool(std::string_view)>& take)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ReadChunks(fd, take);
    close(fd);
    return read;
}

std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return std::uintmax_t(info.st_size);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, bool needWrite, std::uintmax_t maxBytes)
{
    int fd = open(path.c_str(), (needWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || std::uintmax_t(info.st_size) > maxBytes) {
        close(fd);
        return false;
    }
    std::string content;
    content.reserve(size_t(info.st_size));
    const bool ok = ReadChunks(fd, [&](std::string_view chunk) {
        // The limit is checked again here because the file may grow after fstat, or report a size
        // smaller than what it yields.
        if (content.size() + chunk.size() > maxBytes)
            return false;
        content.append(chunk);
        return true;
    });
    close(fd);
    // The caller's string is replaced only on success; after a failure it keeps its old content.
    if (ok)
        bytes = std::move(content);
    return ok;
}

bool ReadFileSplit(const std::filesystem::path& path, void* head, size_t headSize, size_t& headRead,
                   FileBytes& rest, std::uintmax_t maxBytes)
{
    headRead = 0;
    rest.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || std::uintmax_t(info.st_size) > maxBytes) {
        close(fd);
        return false;
    }
    // The size fstat gave is where the body is expected to end; a file that
    // grows meanwhile is read on, in steps, up to maxBytes.
    constexpr size_t kGrowStep = 65536;
    const size_t expected = size_t(info.st_size);
    // A 100-byte file with a 16-byte head gets 84 bytes here; a 10-byte file gets none, and
    // headRead ends at 10.
    rest.resize(expected > headSize ? expected - headSize : 0);
    size_t restRead = 0;
    bool ok = true;
    while (true) {
        if (Faulted(FileOp::Read)) {
            ok = false;
            break;
        }
        const bool inHead = headRead < headSize;
        if (!inHead && restRead == rest.size()) {
            // The expected end is checked with a one-byte read, so a file
            // that kept its size is not moved into a grown buffer.
            std::uint8_t probe;
            const ssize_t more = read(fd, &probe, 1);
            if (more < 0 && errno == EINTR)
                continue;
            // The probe's byte counts towards the limit: with maxBytes 100, a 16-byte head and 84
            // bytes in rest, one more makes 101 and the read fails. Zero from read is the normal
            // end.
            if (more <= 0 || headSize + restRead + 1 > maxBytes) {
                ok = more == 0;
                break;
            }
            // The check above proved that one more byte fits, so maxBytes - headSize cannot wrap
            // and the new size has room for the probe.
            rest.resize(std::min<std::uintmax_t>(rest.size() + kGrowStep, maxBytes - headSize));
            rest[restRead++] = probe;
            continue;
        }
        // The head is filled completely before rest gets a byte, and a short read just resumes at
        // the new offset.
        std::uint8_t* target = inHead ? static_cast<std::uint8_t*>(head) + headRead : rest.data() + restRead;
        const size_t room = inHead ? headSize - headRead : rest.size() - restRead;
        ssize_t got = read(fd, target, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        (inHead ? headRead : restRead) += size_t(got);
    }
    close(fd);
    // Cuts off growth room that was not used, or the tail of a file that shrank; a failure leaves
    // rest empty.
    rest.resize(ok ? restRead : 0);
    return ok;
}

FileFaultHook SetFileFaultHook(FileFaultHook hook)
{
    std::lock_guard<std::mutex> guard(HookLock());
    // After the swap the parameter holds the previous hook, which a test can hand back later to
    // restore it.
    std::swap(Hook(), hook);
    return hook;
}

}
