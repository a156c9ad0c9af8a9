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
std::mutex callbackLock;
std::function<void()> callback;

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

// Each signal hands over the callback installed at the time, once.
void Watch(int readEnd)
{
    for (;;) {
        char byte = 0;
        const ssize_t got = read(readEnd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        std::function<void()> call;
        {
            std::lock_guard lock(callbackLock);
            call = std::move(callback);
            callback = nullptr;
        }
        WindowSystem* system = WindowSystem::Existing();
        if (call && system)
            system->RunOnUiThread(std::move(call));
    }
}

}

void InstallSessionEndHandler(std::function<void()> onSessionEnd)
{
    {
        std::lock_guard lock(callbackLock);
        callback = std::move(onSessionEnd);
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
    });
}

}
