#pragma once
// A small disk of the test's own: a tmpfs of the given size mounted over
// an existing folder while the object lives, which fills up, or turns
// read-only, as a user's disk does. Mounting needs root (CAP_SYS_ADMIN);
// where it is refused the test says why and is skipped, except under
// CI=true, where it fails.
#include <cstddef>
#include <filesystem>
#include <string>

#include "support/RequireMount.h"

namespace tavrotest {

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return mounted_; }
    // Why the disk could not be mounted.
    const std::string& Refusal() const { return refusal_; }
    const std::filesystem::path& Path() const { return at_; }
    std::filesystem::path operator/(const std::string& name) const { return at_ / name; }

    // Mounted again read-only, with what it holds.
    bool MakeReadOnly();
    // Takes the space left with a file of its own, so that the next write
    // of any size finds the disk full.
    bool Fill();

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string refusal_;
};

}
