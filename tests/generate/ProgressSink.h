#pragma once
// A progress window for the server-code writers: it keeps what it is told
// (freeing the texts it owns) while a worker runs the writer and the test
// pumps the window system.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/CWnd.h"
#include "platform/os/TestHarness.h"

namespace sitetest {

class ProgressSink : public os::CWnd {
public:
    // Creates the window.
    ProgressSink();
    ~ProgressSink() override;

    // Runs the work on a worker thread and pumps until it is done.
    void RunOnWorker(os::TestHarness& harness, const std::function<void()>& work);

    std::vector<std::pair<os::WPARAM, std::wstring>> got;

    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
};

}
