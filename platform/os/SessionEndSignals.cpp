#include "platform/os/SessionEndSignals.h"

#include "platform/os/WindowSystem.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace os {
namespace {

std::atomic<int> wakeWriteEnd{-1};
// The callback and the window system whose user-interface thread runs it,
// both set on that thread; the watcher never looks the window system up
// itself, since another thread may be replacing it.
std::mutex callbackLock;
std::function<void()> callback;
WindowSystem* target = nullptr;

// Async-signal-safe: one write to a pipe.
void OnSignal(int)
{
    const int saved = errno;
    const int fd = wakeWriteEnd.load();
    const char byte = 1;
    if (fd >= 0)
        [[maybe_unused]] ssize_t ignored = write(fd, &byte, 1);
    errno = saved;
}

// Each signal hands over the callback installed at the time, once. The
// hand-over happens under the lock, so an uninstall waits for it.
void Watch(int readEnd)
{
    for (;;) {
        char byte = 0;
        const ssize_t got = read(readEnd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        std::lock_guard lock(callbackLock);
        if (callback && target)
            target->RunOnUiThread(std::move(callback));
        callback = nullptr;
        target = nullptr;
    }
}

}

void InstallSessionEndHandler(std::function<void()> onSessionEnd)
{
    {
        std::lock_guard lock(callbackLock);
        callback = std::move(onSessionEnd);
        target = callback ? WindowSystem::Existing() : nullptr;
    }
    static std::once_flag once;
    std::call_once(once, [] {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        wakeWriteEnd = ends[1];
        // The watcher lives as long as the process.
        std::thread(Watch, ends[0]).detach();
        struct sigaction action {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
        // Ctrl+C in the terminal that started the program ends it the same way.
        sigaction(SIGINT, &action, nullptr);
    });
}

}
