#pragma once
// Makes the Nth file operation of one kind fail while alive, through the
// platform's fault hook.
#include "platform/os/FileSystem.h"

namespace recordtest {

class FailNthFileOp {
public:
    FailNthFileOp(os::FileOp op, int nth)
    {
        previous_ = os::SetFileFaultHook([op, left = nth](os::FileOp asked) mutable {
            return asked == op && --left == 0;
        });
    }
    ~FailNthFileOp() { os::SetFileFaultHook(std::move(previous_)); }
    FailNthFileOp(const FailNthFileOp&) = delete;
    FailNthFileOp& operator=(const FailNthFileOp&) = delete;

private:
    os::FileFaultHook previous_;
};

}
