#pragma once
// Process-wide mutexes found by name ("LOCKANNAME", "FONT", "ANRUN"): every
// NamedMutex of one name locks the same mutex. A thread may lock it again
// while it holds it, as with the system's named mutexes.
#include <mutex>
#include <string>

namespace os {

class NamedMutex {
public:
    explicit NamedMutex(const std::wstring& name);

    void lock() { mutex_->lock(); }
    void unlock() { mutex_->unlock(); }
    bool try_lock() { return mutex_->try_lock(); }

private:
    std::recursive_mutex* mutex_;
};

}
