// Unpacking: every entry is checked first, then written below the
// destination through descriptors that never follow a link.
#include "packwell/CZipUtils.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/CodePage.h"

namespace {

constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;
constexpr std::size_t kReadChunk = 256 * 1024;

struct DiscardArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseEntry {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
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
// (or it is plain ASCII), else converted from GBK.
std::string EntryName(zip_t* archive, zip_uint64_t index)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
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
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return true;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == (folder ? S_IFDIR : S_IFREG);
}

bool PlanEntries(zip_t* archive, const CZipUtils::Limits& limits, std::vector<PlannedEntry>& plan)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries)
        return false;
    std::uint64_t declaredTotal = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        PlannedEntry entry;
        entry.index = index;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (!SplitSafeName(EntryName(archive, index), entry.components, entry.folder) ||
            !IsPlainEntry(archive, index, entry.folder) || zip_stat_index(archive, index, 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return false;
        entry.declaredSize = stat.size;
        declaredTotal += stat.size;
        if (stat.size > limits.maxTotalBytes || declaredTotal > limits.maxTotalBytes)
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
// size or the whole archive outgrows the limit.
bool CopyEntry(zip_t* archive, const PlannedEntry& entry, int fd, std::uint64_t& total, std::uint64_t maxTotal)
{
    std::unique_ptr<zip_file_t, CloseEntry> input(zip_fopen_index(archive, entry.index, 0));
    if (!input)
        return false;
    std::vector<char> buffer(kReadChunk);
    std::uint64_t size = 0;
    while (true) {
        const zip_int64_t read = zip_fread(input.get(), buffer.data(), buffer.size());
        if (read < 0)
            return false;
        if (read == 0)
            return size == entry.declaredSize;
        size += static_cast<std::uint64_t>(read);
        total += static_cast<std::uint64_t>(read);
        if (size > entry.declaredSize || total > maxTotal)
            return false;
        if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(read)))
            return false;
    }
}

// A new file is written in place; an existing one is replaced through a
// temporary file, so a failure keeps the old copy.
bool WriteFileEntry(zip_t* archive, const PlannedEntry& entry, int folder, std::uint64_t& total,
                    std::uint64_t maxTotal)
{
    const std::string& name = entry.components.back();
    struct stat existing;
    const bool replacing = fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        return false;
    const std::string written = replacing ? TemporaryName() : name;
    Descriptor file(openat(folder, written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!file.IsOpen())
        return false;
    const bool copied = CopyEntry(archive, entry, file.Get(), total, maxTotal) && fchmod(file.Get(), kFileMode) == 0;
    if (!copied || (replacing && renameat(folder, written.c_str(), folder, name.c_str()) != 0)) {
        unlinkat(folder, written.c_str(), 0);
        return false;
    }
    return true;
}
}

int CZipUtils::Zip_UnPackFiles(std::wstring& archivePath, std::wstring& destinationFolder, std::string unused)
{
    int openError = 0;
    std::unique_ptr<zip_t, DiscardArchive> archive(zip_open(os::ToUtf8(archivePath).c_str(), ZIP_RDONLY, &openError));
    if (!archive)
        return 0;
    std::vector<PlannedEntry> plan;
    if (!PlanEntries(archive.get(), limits_, plan))
        return 0;
    const std::string destination = os::ToUtf8(destinationFolder);
    std::error_code error;
    std::filesystem::create_directories(destination, error);
    Descriptor root(open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.IsOpen())
        return 0;
    std::uint64_t total = 0;
    for (const PlannedEntry& entry : plan) {
        const std::size_t parents = entry.folder ? entry.components.size() : entry.components.size() - 1;
        const Descriptor folder = OpenParents(root.Get(), entry.components, parents);
        if (!folder.IsOpen())
            return 0;
        if (!entry.folder && !WriteFileEntry(archive.get(), entry, folder.Get(), total, limits_.maxTotalBytes))
            return 0;
    }
    return 1;
}
