/*
 * Shares one job at a time between the caller and the workers through counters guarded by lock_,
 * while jobLock_ keeps a second job out. Run publishes the job and wakes the workers, and every
 * thread then draws band numbers in TakeBands until they run out.
 */
#include "canvas/images/CBandPool.h"

#include <system_error>

#include "canvas/images/CGaussianBlur.h"

CBandPool::CBandPool(int workers)
{
    try {
        for (int i = 0; i < workers; ++i)
            workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer workers: the caller takes the bands no worker takes.
    }
}

CBandPool::~CBandPool()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

CBandPool& CBandPool::Shared()
{
    // The caller works too, so one thread fewer than bands keeps them all busy.
    static CBandPool pool(CGaussianBlur::kThreadCount - 1);
    return pool;
}

void CBandPool::Run(int bands, const std::function<void(int)>& band)
{
    std::unique_lock job(jobLock_, std::try_to_lock);
    if (!job.owns_lock() || workers_.empty()) {
        for (int i = 0; i < bands; ++i)
            band(i);
        return;
    }
    std::unique_lock lock(lock_);
    job_ = &band;
    bands_ = bands;
    nextBand_ = 0;
    doneBands_ = 0;
    ++generation_;
    wake_.notify_all();
    TakeBands(lock);
    // Waits for finished bands, not merely taken ones, because the workers use the caller's
    // function object by pointer until their last band returns.
    finished_.wait(lock, [this] { return doneBands_ == bands_; });
    job_ = nullptr;
}

void CBandPool::TakeBands(std::unique_lock<std::mutex>& lock)
{
    while (job_ && nextBand_ < bands_) {
        const int band = nextBand_++;
        const std::function<void(int)>& job = *job_;
        lock.unlock();
        job(band);
        lock.lock();
        if (++doneBands_ == bands_)
            finished_.notify_all();
    }
}

void CBandPool::Work()
{
    std::unique_lock lock(lock_);
    // A worker that starts after a job was published skips that one; the threads already taking
    // bands finish it.
    std::uint64_t seen = generation_;
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        TakeBands(lock);
    }
}
