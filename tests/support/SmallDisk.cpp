/*
 * Mounts a tmpfs in the constructor and detaches it in the destructor, so the disk lasts as long
 * as the object. A refused mount leaves the object usable only for asking why.
 */
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

namespace tavrotest {

SmallDisk::SmallDisk(const std::filesystem::path& at, std::size_t bytes) : at_(at)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tmpfs", Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_)
        refusal_ = std::string("mount: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // Detached, so that a file a failed test left open cannot keep it.
    if (mounted_)
        umount2(Path().c_str(), MNT_DETACH);
}

bool SmallDisk::MakeReadOnly()
{
    // A remount replaces the flags, so the two from the first mount are given again.
    return mounted_ && mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                             nullptr) == 0;
}

bool SmallDisk::Fill()
{
    const int fd = open((Path() / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // Read before close, which may set errno itself.
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

}
