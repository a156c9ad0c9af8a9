#pragma once
// The process-wide crash handler: SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT
// and std::terminate call the program's filter once, on the failing thread;
// a second thread failing meanwhile waits until the first has ended the
// process. After the filter the process ends by the same signal (SIGABRT for
// an escaped exception). The filter must be async-signal-safe.
#include "platform/os/CrashContext.h"

namespace os {

using CrashFilter = long (*)(const CrashContext& crash);

// Installs the handler with an alternate signal stack for the calling
// thread, so a stack overflow there still reaches the filter.
void InstallCrashHandler(CrashFilter filter);

// The current thread's id, async-signal-safe.
pid_t CurrentThreadId();

// Starts program with one argument, without waiting; async-signal-safe
// (fork and execve as system calls, no heap). False when it could not fork.
bool SpawnDetached(const char* program, const char* argument);

// Writes text to standard error; async-signal-safe.
void WriteToStandardError(const char* text);

}
