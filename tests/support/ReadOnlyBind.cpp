#include "support/ReadOnlyBind.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace tavrotest {

ReadOnlyBind::ReadOnlyBind(const std::filesystem::path& folder) : folder_(folder)
{
    bound_ = mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    mounted_ = bound_ && mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!mounted_)
        refusal_ = std::string("mount: ") + std::strerror(errno);
}

ReadOnlyBind::~ReadOnlyBind()
{
    // Detached, so that a file the program still holds open cannot keep it.
    if (bound_)
        umount2(folder_.c_str(), MNT_DETACH);
}

}
