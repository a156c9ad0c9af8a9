/*
 * Decides whether a named crash dump may be sent and reads its bytes. Inspect goes from cheap to
 * costly checks: the shape of the name, the bug folder, the entry, the extension, and last the
 * opened file's type, signature and size. It starts from Missing, so an early return without
 * another problem means there was nothing to find. Read opens the path again and repeats the type
 * and size checks, because the file may have changed since Inspect.
 */
#include "faultpost/CDumpFile.h"

#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"

#include <algorithm>
#include <cwctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::wstring_view kBugFolder = L"bug";
constexpr std::wstring_view kDumpExtension = L".dmp";

// Owns one descriptor and closes it on every return path; copying is barred because two owners
// would close it twice. A negative value means nothing is open.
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

private:
    int fd_;
};

std::wstring Lower(std::wstring_view text)
{
    std::wstring out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t ch) { return wchar_t(std::towlower(ch)); });
    return out;
}

// The file name after "bug\", empty when the relative name has another shape.
std::wstring DumpFileName(std::wstring_view relativeName)
{
    // The name must be longer than "bug\", so 4 characters or fewer fail before index 3 is read.
    // "bug\a.dmp" passes and yields "a.dmp".
    if (relativeName.size() <= kBugFolder.size() + 1 || relativeName[kBugFolder.size()] != L'\\')
        return {};
    if (Lower(relativeName.substr(0, kBugFolder.size())) != kBugFolder)
        return {};
    std::wstring name(relativeName.substr(kBugFolder.size() + 1));
    // Separators and dot names could lead out of the bug folder. The explicit length 3 makes the
    // null character part of the search set; without it the view would end before it.
    if (name == L"." || name == L".." || name.find_first_of(std::wstring_view(L"\\/\0", 3)) != std::wstring::npos)
        return {};
    return name;
}

bool HasDumpExtension(const std::wstring& name)
{
    // A name that is only ".dmp" is refused, as it must be longer than the extension.
    return name.size() > kDumpExtension.size() && Lower(name).ends_with(kDumpExtension);
}

// Opened read-only without following a final link; the descriptor's own
// status decides, so the file checked is the file read.
int OpenRegularFile(const std::filesystem::path& path, struct stat& status)
{
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the fstat below then
    // refuses whatever is not a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadExactly(int fd, unsigned char* into, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // read may return fewer bytes than asked, so the loop goes on from done; end of file
        // before count is a failure.
        ssize_t got = ::read(fd, into + done, count - done);
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

}

CDumpFile::Check CDumpFile::Inspect(const std::filesystem::path& dataFolder, std::wstring_view relativeName)
{
    Check check;
    if (dataFolder.empty() || relativeName.empty())
        return check;
    std::wstring name = DumpFileName(relativeName);
    if (name.empty()) {
        check.problem = Problem::Invalid;
        return check;
    }
    std::filesystem::path bugFolder = os::ResolveWinPath(dataFolder.wstring() + L"/" + std::wstring(kBugFolder));
    if (!os::EntryExists(bugFolder))
        return check;
    if (!os::IsRealFolder(bugFolder)) {
        check.problem = Problem::Invalid;
        return check;
    }
    check.path = os::ResolveWinPath(bugFolder.wstring() + L"/" + name);
    // Tested before the extension, so an absent file is reported as Missing even when its name
    // ends wrongly.
    if (!os::EntryExists(check.path))
        return check;
    if (!HasDumpExtension(name)) {
        check.problem = Problem::Invalid;
        return check;
    }
    struct stat status {};
    FileDescriptor fd(OpenRegularFile(check.path, status));
    unsigned char head[sizeof kSignature];
    // The signature is tested before the size, so an oversized file with other leading bytes is
    // Invalid, not TooLarge. A file shorter than the signature fails in ReadExactly.
    if (fd.Get() < 0 || !ReadExactly(fd.Get(), head, sizeof head) || !std::equal(head, head + sizeof head, kSignature))
        check.problem = Problem::Invalid;
    else if (std::uint64_t(status.st_size) > kMaxBytes)
        check.problem = Problem::TooLarge;
    else
        check.problem = Problem::None;
    return check;
}

CDumpFile::Problem CDumpFile::Read(const std::filesystem::path& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    struct stat status {};
    FileDescriptor fd(OpenRegularFile(path, status));
    if (fd.Get() < 0)
        return Problem::Invalid;
    if (std::uint64_t(status.st_size) > kMaxBytes)
        return Problem::TooLarge;
    bytes.resize(size_t(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += size_t(got);
    }
    // Drops the unread tail if the file shrank or a read failed, so the buffer holds only bytes
    // that were read.
    bytes.resize(done);
    return Problem::None;
}
