/*
 * Appends progress reports under a lock, whichever thread calls the listener, and joins the worker
 * before returning to the caller.
 */
#include "ProgressSink.h"

#include <thread>

namespace sitetest {

ServerCodeProgress ProgressSink::Listener()
{
    return [this](int kind, const std::wstring& text) {
        std::lock_guard<std::mutex> guard(lock_);
        got.emplace_back(kind, text);
    };
}

void ProgressSink::RunOnWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    worker.join();
}

}
