/*
 * Holds the work that reaches the UI thread and decides its order. One mutex, lock_, guards the
 * live handles, posted messages, sends, tasks and the quit request; timers_ is touched without it
 * and so belongs to the UI thread alone. Posted messages leave through TakePosted, while a send or
 * call parks its worker on sendDone_ until RunCrossThreadWork stores the answer. Neither the
 * driver's Wake nor the handed-over work runs under the lock, so both may come back into the
 * queue.
 */
#include "platform/os/MessageQueue.h"

#include "platform/os/UserActionGuard.h"
#include "platform/os/WinConstants.h"

#include <algorithm>

namespace os {

MessageQueue::MessageQueue(VideoDriver& driver)
    : driver_(driver)
{
}

void MessageQueue::AddLive(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(lock_);
    liveHandles_.insert(hwnd);
}

void MessageQueue::RemoveLive(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(lock_);
    liveHandles_.erase(hwnd);
}

bool MessageQueue::IsLive(HWND hwnd) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return liveHandles_.count(hwnd) != 0;
}

bool MessageQueue::Post(const MSG& msg, bool wakeFromWorker)
{
    std::unique_lock<std::mutex> guard(lock_);
    // A message without a window is checked only against shutdown. The handle check and the push
    // share one lock, so RemoveLive cannot slip between them; a window removed later is caught by
    // TakePosted.
    if (shuttingDown_ || (msg.hwnd && !liveHandles_.count(msg.hwnd)))
        return false;
    posted_.push_back(msg);
    if (wakeFromWorker)
        WakeFromWorker(guard);
    return true;
}

// The worker is counted while it wakes the UI thread, so ShutDown cannot free
// the driver under the call.
void MessageQueue::WakeFromWorker(std::unique_lock<std::mutex>& guard)
{
    ++waitingWorkers_;
    // The caller's lock is dropped for the call, so a UI thread that wakes at once can take it,
    // and is held again on return, as the count needs.
    guard.unlock();
    driver_.Wake();
    guard.lock();
    if (--waitingWorkers_ == 0)
        workersGone_.notify_all();
}

void MessageQueue::PostFirst(const MSG& msg)
{
    std::lock_guard<std::mutex> guard(lock_);
    posted_.push_front(msg);
}

void MessageQueue::PostLast(const std::vector<MSG>& batch)
{
    std::lock_guard<std::mutex> guard(lock_);
    posted_.insert(posted_.end(), batch.begin(), batch.end());
}

void MessageQueue::PostQuit(int code)
{
    std::lock_guard<std::mutex> guard(lock_);
    quitPending_ = true;
    quitCode_ = code;
}

bool MessageQueue::TakePosted(MSG* msg, std::uint64_t now, POINT cursor)
{
    std::lock_guard<std::mutex> guard(lock_);
    while (!posted_.empty()) {
        MSG next = posted_.front();
        posted_.pop_front();
        // Posted while the window lived, but it has gone since: the message is dropped and the
        // search goes on.
        if (next.hwnd && !liveHandles_.count(next.hwnd))
            continue;
        *msg = next;
        return true;
    }
    // Reached only with posted_ empty, so waiting messages go before WM_QUIT; clearing the flag
    // hands it out once per request.
    if (quitPending_) {
        quitPending_ = false;
        *msg = {nullptr, WM_QUIT, WPARAM(quitCode_), 0, now, cursor};
        return true;
    }
    return false;
}

bool MessageQueue::HasWork() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return !posted_.empty() || quitPending_ || !sends_.empty() || !tasks_.empty();
}

LRESULT MessageQueue::SendFromWorker(const MSG& msg)
{
    if (!IsLive(msg.hwnd))
        return 0;
    auto pending = std::make_shared<PendingSend>();
    pending->msg = msg;
    return WaitForUiThread(pending);
}

LRESULT MessageQueue::CallFromWorker(std::function<LRESULT()> call)
{
    auto pending = std::make_shared<PendingSend>();
    pending->call = std::move(call);
    return WaitForUiThread(pending);
}

// A waiting worker is counted until it has left, so that the queue it waits
// on is not torn down under it (ShutDown waits for the count).
LRESULT MessageQueue::WaitForUiThread(const std::shared_ptr<PendingSend>& pending)
{
    {
        // Checking the flag and joining sends_ under one lock means that either ShutDown finds
        // this send and releases it, or the worker sees the flag and leaves.
        std::lock_guard<std::mutex> guard(lock_);
        if (shuttingDown_)
            return 0;
        sends_.push_back(pending);
        ++waitingWorkers_;
    }
    driver_.Wake();
    std::unique_lock<std::mutex> guard(lock_);
    // The workers share sendDone_, so each looks at its own done flag; an answer given before the
    // wait began is seen too.
    sendDone_.wait(guard, [&] { return pending->done; });
    const LRESULT result = pending->result;
    if (--waitingWorkers_ == 0)
        workersGone_.notify_all();
    return result;
}

bool MessageQueue::QueueTask(std::function<void()> task)
{
    std::unique_lock<std::mutex> guard(lock_);
    if (shuttingDown_)
        return false;
    tasks_.push_back(std::move(task));
    WakeFromWorker(guard);
    return true;
}

bool MessageQueue::RunCrossThreadWork(const Deliver& deliver)
{
    bool ran = false;
    // The loop step sets ran, also after continue. Both queues are looked at anew each round, so a
    // send arriving while a task runs goes before the next task.
    for (;; ran = true) {
        std::shared_ptr<PendingSend> send;
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!sends_.empty()) {
                send = sends_.front();
                sends_.pop_front();
            } else if (!tasks_.empty()) {
                task = std::move(tasks_.front());
                tasks_.pop_front();
            } else {
                return ran;
            }
        }
        // The worker waits for its answer whatever the call throws.
        if (task) {
            RunUserAction(kActionFailedText, task);
            continue;
        }
        LRESULT result = 0;
        RunUserAction(kActionFailedText, [&] { result = send->call ? send->call() : deliver(send->msg); });
        {
            std::lock_guard<std::mutex> guard(lock_);
            send->result = result;
            send->done = true;
        }
        sendDone_.notify_all();
    }
}

void MessageQueue::ShutDown()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        shuttingDown_ = true;
        for (auto& send : sends_)
            send->done = true;
        sends_.clear();
        liveHandles_.clear();
    }
    sendDone_.notify_all();
    std::unique_lock<std::mutex> guard(lock_);
    workersGone_.wait(guard, [this] { return waitingWorkers_ == 0; });
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, std::uint64_t now)
{
    // An interval of 0 would leave the timer due again at the same now, so a loop emptying the due
    // timers would never end.
    UINT interval = std::max<UINT>(elapseMs, 1);
    for (Timer& t : timers_) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = now + interval;
            return id;
        }
    }
    timers_.push_back({hwnd, id, interval, now + interval});
    return id;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

void MessageQueue::KillTimersOf(HWND hwnd)
{
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

bool MessageQueue::TakeDueTimer(MSG* msg, std::uint64_t now, POINT cursor)
{
    Timer* due = nullptr;
    for (Timer& t : timers_)
        if (t.due <= now && (!due || t.due < due->due))
            due = &t;
    if (!due)
        return false;
    // Counted from now, not from the old due time, so late ticks merge: interval 10, due 100,
    // taken at 135 gives one WM_TIMER and the next at 145.
    due->due = now + due->interval;
    *msg = {due->hwnd, WM_TIMER, due->id, 0, now, cursor};
    return true;
}

std::optional<std::uint64_t> MessageQueue::NextTimerDue() const
{
    std::optional<std::uint64_t> next;
    for (const Timer& t : timers_)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

}
