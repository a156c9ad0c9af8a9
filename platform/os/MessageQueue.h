#pragma once
// The queue side of the window system: messages posted from any thread,
// messages and calls sent by workers that wait for the UI thread, tasks
// handed to the UI thread, the quit request and the timers. It knows windows
// only as handles that are alive or not; the window tree and the delivery of
// messages stay with the window system.
#include "platform/os/VideoDriver.h"
#include "platform/os/WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

namespace os {

class MessageQueue {
public:
    // Delivers a message sent by a worker, on the UI thread.
    using Deliver = std::function<LRESULT(const MSG&)>;

    explicit MessageQueue(VideoDriver& driver);
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Handles other threads may still address.
    void AddLive(HWND hwnd);
    void RemoveLive(HWND hwnd);
    bool IsLive(HWND hwnd) const;

    // Refused while shutting down or when the target is gone.
    // A worker posting wakes the UI thread.
    bool Post(const MSG& msg, bool wakeFromWorker = false);
    // Messages the window system makes itself: no checks. The front is for
    // a character translated from the key message just taken; a batch (the
    // characters of one text input) goes in without anything between.
    void PostFirst(const MSG& msg);
    void PostLast(const std::vector<MSG>& batch);
    void PostQuit(int code);
    // The next posted message of a live window, else WM_QUIT when asked for.
    bool TakePosted(MSG* msg, std::uint64_t now, POINT cursor);
    // Posted messages, a quit request or cross-thread work are waiting.
    bool HasWork() const;

    // Any thread but the UI thread. A worker waits until the UI thread, in
    // whatever loop it runs, has handled its message or call; shutting down
    // releases it with 0.
    LRESULT SendFromWorker(const MSG& msg);
    LRESULT CallFromWorker(std::function<LRESULT()> call);
    // False when shutting down: the task will never run. Wakes the UI thread.
    bool QueueTask(std::function<void()> task);
    // UI thread: runs what workers handed over, sends first. True when it
    // ran anything.
    bool RunCrossThreadWork(const Deliver& deliver);
    // Releases every waiting worker and returns once none is left inside,
    // so nothing waits on a queue that is going away.
    void ShutDown();

    // Timers (UI thread only).
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, std::uint64_t now);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);
    bool TakeDueTimer(MSG* msg, std::uint64_t now, POINT cursor);
    std::optional<std::uint64_t> NextTimerDue() const;

private:
    struct PendingSend {
        MSG msg;
        std::function<LRESULT()> call;
        LRESULT result = 0;
        bool done = false;
    };
    struct Timer {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        UINT interval = 0;
        std::uint64_t due = 0;
    };

    LRESULT WaitForUiThread(const std::shared_ptr<PendingSend>& pending);
    void WakeFromWorker(std::unique_lock<std::mutex>& guard);

    VideoDriver& driver_;
    mutable std::mutex lock_;
    std::condition_variable sendDone_;
    // Workers inside WaitForUiThread or waking the UI thread; the last to
    // leave signals workersGone_.
    int waitingWorkers_ = 0;
    std::condition_variable workersGone_;
    std::unordered_set<HWND> liveHandles_;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<PendingSend>> sends_;
    std::deque<std::function<void()>> tasks_;
    bool shuttingDown_ = false;
    bool quitPending_ = false;
    int quitCode_ = 0;
    std::vector<Timer> timers_;
};

}
