#pragma once
// Another program of this host, running until the test ends it: the stand-in
// for a second designer whose files (a project lock, a recovery copy's
// record) name it.
#include "platform/os/ProcessStamp.h"

#include <sys/types.h>

namespace tavrotest {

class OtherProcess {
public:
    OtherProcess();
    ~OtherProcess();
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Who it is, as its files would name it.
    os::ProcessStamp Stamp() const;
    // Kills and reaps it; its id then names no process.
    void End();

private:
    pid_t pid_ = 0;
};

}
