#pragma once
// An existing folder turned read-only, with what it holds, while the object
// lives, as a disk mounted read-only is: the folder is bound onto itself
// and the binding mounted again read-only. Needs root (CAP_SYS_ADMIN), as
// SmallDisk does.
#include <filesystem>
#include <string>

#include "support/RequireMount.h"

namespace tavrotest {

class ReadOnlyBind {
public:
    explicit ReadOnlyBind(const std::filesystem::path& folder);
    ~ReadOnlyBind();
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

    bool IsMounted() const { return mounted_; }
    // Why the folder could not be made read-only.
    const std::string& Refusal() const { return refusal_; }

private:
    std::filesystem::path folder_;
    bool bound_ = false;
    bool mounted_ = false;
    std::string refusal_;
};

}
