#pragma once
// Worker threads kept for the life of the program, for work split into
// bands: Run hands band numbers out to the workers and to the calling
// thread and returns when every band is done. One job runs at a time; a
// caller that finds the pool busy runs its bands itself.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CBandPool {
public:
    explicit CBandPool(int workers);
    ~CBandPool();
    CBandPool(const CBandPool&) = delete;
    CBandPool& operator=(const CBandPool&) = delete;

    // The pool of the blur passes.
    static CBandPool& Shared();

    void Run(int bands, const std::function<void(int)>& band);
    int WorkerCount() const { return static_cast<int>(workers_.size()); }

private:
    void Work();
    // Takes bands of the current job until none is left.
    void TakeBands(std::unique_lock<std::mutex>& lock);

    std::mutex jobLock_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    int nextBand_ = 0;
    int doneBands_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
