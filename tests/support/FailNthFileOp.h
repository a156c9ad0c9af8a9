#pragma once
// Makes the Nth file operation of one kind fail while alive, through the
// platform's fault hook.
#include "platform/os/FileSystem.h"

#include <memory>

namespace recordtest {

class FailNthFileOp {
public:
    FailNthFileOp(os::FileOp op, int nth)
    {
        // The count is shared: the platform calls a copy of the hook each time.
        auto left = std::make_shared<int>(nth);
        previous_ = os::SetFileFaultHook([op, left](os::FileOp asked) { return asked == op && --*left == 0; });
    }
    ~FailNthFileOp() { os::SetFileFaultHook(std::move(previous_)); }
    FailNthFileOp(const FailNthFileOp&) = delete;
    FailNthFileOp& operator=(const FailNthFileOp&) = delete;

private:
    os::FileFaultHook previous_;
};

}
