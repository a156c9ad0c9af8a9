#include "platform/os/ClockCancel.h"

namespace os {

// The flag is changed under the lock so that a waiter between looking at it
// and going to sleep cannot miss the wake.
void ClockCancel::Set()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        set_ = true;
    }
    woken_.notify_all();
}

void ClockCancel::Reset()
{
    std::lock_guard<std::mutex> guard(lock_);
    set_ = false;
}

}
