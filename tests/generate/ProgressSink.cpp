#include "ProgressSink.h"

#include <atomic>
#include <memory>
#include <thread>

#include "generate/CLanBaseWrite.h"
#include "platform/os/WindowApi.h"

namespace sitetest {

ProgressSink::ProgressSink()
{
    os::WNDCLASS cls;
    cls.lpszClassName = L"ProgressSink";
    cls.lpfnWndProc = &os::DefWindowProc;
    os::RegisterClass(cls);
    CreateEx(0, L"ProgressSink", L"", os::WS_POPUP, os::RECT{0, 0, 10, 10}, nullptr, 0);
}

ProgressSink::~ProgressSink()
{
    if (m_hWnd)
        DestroyWindow();
}

void ProgressSink::RunOnWorker(os::TestHarness& harness, const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
        harness.Pump();
    worker.join();
}

os::LRESULT ProgressSink::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != kMsgServerCodeProgress)
        return Default(message, wParam, lParam);
    if (wParam == kProgressFileWritten) {
        std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(lParam));
        got.emplace_back(wParam, *text);
    } else {
        got.emplace_back(wParam, std::to_wstring(lParam));
    }
    return 0;
}

}
