#pragma once
// Keeps what a server-code run tells of its progress while a worker thread
// runs the writer.
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "generate/CLanBaseWrite.h"

namespace sitetest {

class ProgressSink {
public:
    // What the writer is handed: each report is kept in order.
    ServerCodeProgress Listener();
    // Runs the work on a worker thread and waits until it is done.
    void RunOnWorker(const std::function<void()>& work);

    std::vector<std::pair<int, std::wstring>> got;

private:
    std::mutex lock_;
};

}
