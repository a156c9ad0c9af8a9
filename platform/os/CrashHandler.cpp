/*
 * Catches fatal signals and std::terminate, describes the crash to one installed filter and then
 * lets the process die. Both entry points claim the crash first, call the filter, and finish in
 * EndBySignal. The helpers for spawning a program and writing text use bare system calls, so a
 * filter can call them.
 */
#include "platform/os/CrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace os {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAlternateStackSize = 64 * 1024;

std::atomic<CrashFilter> filter{nullptr};
std::atomic<bool> crashing{false};
// Static storage, so no heap is needed and the stack outlives the installing call.
alignas(16) char alternateStack[kAlternateStackSize];

// Only the first failing thread goes on; any other waits for the end.
bool ClaimCrash()
{
    if (!crashing.exchange(true))
        return true;
    for (;;)
        pause();
}

void EndBySignal(int signal)
{
    // The default action must be back before the signal is sent, or OnSignal would run again and
    // wait in ClaimCrash for ever.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A signal is blocked while its own handler runs; without this the one sent below would stay
    // pending until the handler returns.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    syscall(SYS_tgkill, getpid(), CurrentThreadId(), signal);
}

void OnSignal(int signal, siginfo_t* info, void* context)
{
    ClaimCrash();
    CrashContext crash;
    crash.signal = signal;
    crash.code = info ? info->si_code : 0;
    crash.address = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    crash.threadId = CurrentThreadId();
    crash.context = static_cast<const ucontext_t*>(context);
    if (CrashFilter call = filter.load())
        call(crash);
    // A fault repeats on return and now ends the process; a sent signal is
    // sent again.
    EndBySignal(signal);
}

[[noreturn]] void OnTerminate()
{
    ClaimCrash();
    // No signal frame exists here, so the registers are those of this handler; code and address
    // stay zero.
    ucontext_t context;
    getcontext(&context);
    CrashContext crash;
    crash.signal = SIGABRT;
    crash.threadId = CurrentThreadId();
    crash.context = &context;
    if (CrashFilter call = filter.load())
        call(crash);
    EndBySignal(SIGABRT);
    // Reached only if the signal did not end the process; the status is then 128 + 6 = 134, as a
    // shell reports an abort.
    _exit(128 + SIGABRT);
}

}

pid_t CurrentThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void InstallCrashHandler(CrashFilter crashFilter)
{
    // Stored before any handler is installed, so a crash right afterwards already finds it.
    filter.store(crashFilter);
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

bool SpawnDetached(const char* program, const char* argument)
{
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    // The system call, not the library's fork: no fork handlers, no locks of
    // a library the failing thread may hold.
    long pid = syscall(SYS_fork);
    if (pid == 0) {
        syscall(SYS_execve, program, argv, environ);
        // Only a failed execve gets here. The parent still returns true, since it learns only that
        // the fork worked.
        syscall(SYS_exit_group, 127);
    }
    return pid > 0;
}

void WriteToStandardError(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        // A write may take only part of the text, so the loop goes on with the rest; an error or
        // zero gives up.
        ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= std::size_t(written);
    }
}

}
