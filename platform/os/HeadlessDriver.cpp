#include "platform/os/HeadlessDriver.h"

#include <chrono>

namespace os {

HeadlessDriver::HeadlessDriver(SIZE screen)
    : screen_(screen)
{
}

void HeadlessDriver::Wait(std::optional<std::uint64_t> timeoutMs)
{
    std::unique_lock<std::mutex> guard(lock_);
    if (timeoutMs)
        wake_.wait_for(guard, std::chrono::milliseconds(*timeoutMs), [this] { return woken_; });
    else
        wake_.wait(guard, [this] { return woken_; });
    woken_ = false;
}

void HeadlessDriver::Present(cairo_surface_t*, const cairo_region_t* changed)
{
    ++presents_;
    if (presentWatch_)
        presentWatch_(changed);
}

void HeadlessDriver::Wake()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        woken_ = true;
    }
    wake_.notify_all();
}

}
