// Unpacking: every entry is checked first, then written into a new staging
// folder beside the destination through descriptors that never follow a
// link; only when every entry was written whole are the files moved into
// the destination, so a failed archive leaves the destination as it was.
#include "packwell/CZipUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cwctype>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packwell/ZipLibrary.h"
#include "platform/os/CodePage.h"

namespace {

constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;
constexpr std::size_t kReadChunk = 256 * 1024;

struct DiscardArchive {
    void operator()(zip_t* archive) const { Zip().discard(archive); }
};
struct CloseEntry {
    void operator()(zip_file_t* entry) const { Zip().fclose(entry); }
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

struct PlannedEntry {
    zip_uint64_t index = 0;
    std::vector<std::string> components;  // UTF-8, each checked
    bool folder = false;
    zip_uint64_t declaredSize = 0;
};

bool IsControl(unsigned char ch)
{
    return ch < 0x20 || ch == 0x7f;
}

// The entry's name as UTF-8: as stored when the archive marks it UTF-8
// (or it is plain ASCII), else converted from the system code page.
std::string EntryName(zip_t* archive, zip_uint64_t index)
{
    const char* raw = Zip().getName(archive, index, ZIP_FL_ENC_RAW);
    const char* strict = Zip().getName(archive, index, ZIP_FL_ENC_STRICT);
    if (!raw || !strict)
        return std::string();
    if (std::string(raw) == strict)
        return raw;
    return os::ToUtf8(os::FromAnsi(raw));
}

// '/'-separated components; false for any name that could leave the
// destination or that Windows and this system would read differently.
bool SplitSafeName(const std::string& name, std::vector<std::string>& components, bool& folder)
{
    if (name.empty() || name[0] == '/')
        return false;
    for (unsigned char ch : name)
        if (IsControl(ch) || ch == '\\' || ch == ':')
            return false;
    folder = name.back() == '/';
    const std::string body = folder ? name.substr(0, name.size() - 1) : name;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = body.find('/', start);
        const std::string part = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        components.push_back(part);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Only plain files and folders: a Unix link, device or pipe is refused.
bool IsPlainEntry(zip_t* archive, zip_uint64_t index, bool folder)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Zip().fileGetExternalAttributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return true;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == (folder ? S_IFDIR : S_IFREG);
}

// The entry's path as the unpacking compares names: as Windows does, without
// regard to letter case, unless the archive was made for a server that tells
// them apart.
std::wstring ComparedPath(const std::vector<std::string>& components, std::size_t count, bool foldCase)
{
    std::wstring path;
    for (std::size_t i = 0; i < count; ++i) {
        path += os::FromUtf8(components[i]);
        path += L'/';
    }
    if (!foldCase)
        return path;
    for (wchar_t& ch : path)
        ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return path;
}

// Two entries of one name, or of names that differ only in letter case, or a
// file where another entry needs a folder, would overwrite each other (on
// Windows, where the package came from, they are one file).
bool RecordName(std::map<std::wstring, bool>& seen, const PlannedEntry& entry, bool foldCase)
{
    const std::size_t parents = entry.components.size() - 1;
    for (std::size_t i = 1; i <= parents; ++i) {
        const auto [it, added] = seen.emplace(ComparedPath(entry.components, i, foldCase), true);
        if (!added && !it->second)
            return false;
    }
    const auto [it, added] = seen.emplace(ComparedPath(entry.components, entry.components.size(), foldCase), entry.folder);
    if (added)
        return true;
    // A folder listed before its files, or again, is one folder.
    return entry.folder && it->second;
}

bool PlanEntries(zip_t* archive, const CZipUtils::Limits& limits, std::vector<PlannedEntry>& plan)
{
    const zip_int64_t count = Zip().getNumEntries(archive, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        return false;
    std::map<std::wstring, bool> seen;
    std::uint64_t declaredTotal = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        PlannedEntry entry;
        entry.index = index;
        zip_stat_t stat;
        Zip().statInit(&stat);
        if (!SplitSafeName(EntryName(archive, index), entry.components, entry.folder) ||
            !IsPlainEntry(archive, index, entry.folder) || Zip().statIndex(archive, index, 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return false;
        entry.declaredSize = stat.size;
        declaredTotal += stat.size;
        if (stat.size > limits.maxTotalBytes || declaredTotal > limits.maxTotalBytes || !RecordName(seen, entry, limits.foldLetterCase))
            return false;
        plan.push_back(std::move(entry));
    }
    return true;
}

// The folder below `parent`, made when missing; a link there is refused.
Descriptor OpenFolder(int parent, const std::string& name)
{
    Descriptor folder(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.IsOpen() || errno != ENOENT)
        return folder;
    if (mkdirat(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return Descriptor();
    return Descriptor(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The folder holding the entry's last component (or the entry's own folder).
Descriptor OpenParents(int root, const std::vector<std::string>& components, std::size_t count)
{
    Descriptor current(dup(root));
    for (std::size_t i = 0; i < count && current.IsOpen(); ++i)
        current = OpenFolder(current.Get(), components[i]);
    return current;
}

std::string TemporaryName()
{
    static std::atomic<unsigned> counter{0};
    return ".packwell-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Inflates into fd, stopping as soon as the entry outgrows its declared
// size or the whole archive outgrows the limit. A write that fails leaves
// its errno in diskError.
bool CopyEntry(zip_t* archive, const PlannedEntry& entry, int fd, std::uint64_t& total, std::uint64_t maxTotal,
               int& diskError)
{
    std::unique_ptr<zip_file_t, CloseEntry> input(Zip().fopenIndex(archive, entry.index, 0));
    if (!input)
        return false;
    std::vector<char> buffer(kReadChunk);
    std::uint64_t size = 0;
    while (true) {
        const zip_int64_t read = Zip().fread(input.get(), buffer.data(), buffer.size());
        if (read < 0)
            return false;
        if (read == 0)
            return size == entry.declaredSize;
        size += static_cast<std::uint64_t>(read);
        total += static_cast<std::uint64_t>(read);
        if (size > entry.declaredSize || total > maxTotal)
            return false;
        if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(read))) {
            diskError = errno;
            return false;
        }
    }
}

// A new file in the staging folder, inflated whole or not at all.
bool WriteFileEntry(zip_t* archive, const PlannedEntry& entry, int folder, std::uint64_t& total,
                    std::uint64_t maxTotal, int& diskError)
{
    const std::string& name = entry.components.back();
    Descriptor file(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!file.IsOpen()) {
        diskError = errno;
        return false;
    }
    if (!CopyEntry(archive, entry, file.Get(), total, maxTotal, diskError))
        return false;
    if (fchmod(file.Get(), kFileMode) != 0) {
        diskError = errno;
        return false;
    }
    return true;
}

std::size_t FolderCount(const PlannedEntry& entry)
{
    return entry.folder ? entry.components.size() : entry.components.size() - 1;
}

// Whether the destination can take the entry without following a link or
// replacing anything but a plain file; nothing is made or changed.
bool FitsDestination(int root, const PlannedEntry& entry)
{
    Descriptor current(dup(root));
    const std::size_t folders = FolderCount(entry);
    for (std::size_t i = 0; i < folders; ++i) {
        Descriptor next(openat(current.Get(), entry.components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsOpen())
            return errno == ENOENT;
        current = std::move(next);
    }
    if (entry.folder)
        return true;
    struct stat existing;
    if (fstatat(current.Get(), entry.components.back().c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return S_ISREG(existing.st_mode);
}

// Moves the staged entry into the destination: a rename within one file
// system, replacing an existing file in one step.
bool MoveIntoPlace(int staging, int root, const PlannedEntry& entry)
{
    const std::size_t folders = FolderCount(entry);
    const Descriptor target = OpenParents(root, entry.components, folders);
    if (!target.IsOpen())
        return false;
    if (entry.folder)
        return true;
    const Descriptor source = OpenParents(staging, entry.components, folders);
    const std::string& name = entry.components.back();
    return source.IsOpen() && renameat(source.Get(), name.c_str(), target.Get(), name.c_str()) == 0;
}

// A new folder beside the destination (same file system), removed with
// whatever it still holds when it goes.
class StagingFolder {
public:
    explicit StagingFolder(const std::filesystem::path& destination)
    {
        const std::filesystem::path candidate =
            destination.parent_path() / ("." + destination.filename().string() + TemporaryName());
        if (mkdir(candidate.c_str(), 0700) == 0)
            path_ = candidate;
        else
            error_ = errno;
    }
    ~StagingFolder()
    {
        if (path_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Why it could not be made.
    int Error() const { return error_; }

private:
    std::filesystem::path path_;
    int error_ = 0;
};

}

int CZipUtils::DiskFailed(int error)
{
    diskError_ = error != 0 ? error : EIO;
    return 0;
}

int CZipUtils::Zip_UnPackFiles(std::wstring& archivePath, std::wstring& destinationFolder, std::string unused)
{
    diskError_ = 0;
    if (!ZipLibrary::Get())
        return 0;
    int openError = 0;
    std::unique_ptr<zip_t, DiscardArchive> archive(Zip().open(os::ToUtf8(archivePath).c_str(), ZIP_RDONLY, &openError));
    if (!archive)
        return 0;
    std::vector<PlannedEntry> plan;
    if (!PlanEntries(archive.get(), limits_, plan))
        return 0;
    const std::filesystem::path destination = std::filesystem::path(os::ToUtf8(destinationFolder)).lexically_normal();
    const std::filesystem::path target = destination.has_filename() ? destination : destination.parent_path();
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    StagingFolder staging(target);
    if (staging.Path().empty())
        return DiskFailed(staging.Error());
    Descriptor stagingRoot(open(staging.Path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!stagingRoot.IsOpen())
        return DiskFailed(errno);
    std::uint64_t total = 0;
    for (const PlannedEntry& entry : plan) {
        const Descriptor folder = OpenParents(stagingRoot.Get(), entry.components, FolderCount(entry));
        if (!folder.IsOpen())
            return DiskFailed(errno);
        int diskError = 0;
        if (!entry.folder &&
            !WriteFileEntry(archive.get(), entry, folder.Get(), total, limits_.maxTotalBytes, diskError))
            return diskError != 0 ? DiskFailed(diskError) : 0;
    }
    // Every entry is written: the destination is checked whole before the
    // first file moves.
    Descriptor root(open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.IsOpen()) {
        for (const PlannedEntry& entry : plan)
            if (!FitsDestination(root.Get(), entry))
                return 0;
    } else if (errno == ENOENT && std::filesystem::create_directories(target, error)) {
        root = Descriptor(open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    } else if (error) {
        return DiskFailed(error.value());
    }
    if (!root.IsOpen())
        return DiskFailed(errno);
    for (const PlannedEntry& entry : plan)
        if (!MoveIntoPlace(stagingRoot.Get(), root.Get(), entry))
            return DiskFailed(errno);
    return 1;
}
