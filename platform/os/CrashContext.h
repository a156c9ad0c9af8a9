#pragma once
// What the crash handler knows about a crash when it calls the program's
// filter: the signal, its code and faulting address, the failing thread and
// its registers (null when the crash is an escaped C++ exception caught by
// the terminate handler, which takes the registers itself).
#include <cstdint>
#include <sys/types.h>
#include <ucontext.h>

namespace os {

struct CrashContext {
    int signal = 0;
    int code = 0;
    std::uintptr_t address = 0;
    pid_t threadId = 0;
    const ucontext_t* context = nullptr;
};

}
