/*
 * Caches text extents in a shared map guarded by lock_, with a copy per thread in front of it.
 * Find tries the thread's copy, then the shared map, and copies what it found there; Insert writes
 * only the shared map. generation_ links the two: it moves when shared entries are replaced or
 * cleared, which makes ThreadCopy drop outdated copies.
 */
#include "platform/gfx/CTextMeasureCache.h"

#include <functional>

CTextMeasureCache& CTextMeasureCache::Shared()
{
    static CTextMeasureCache cache;
    return cache;
}

std::size_t CTextMeasureCache::Hash::operator()(const Key& key) const
{
    const std::hash<std::wstring_view> hash;
    std::size_t h = hash(key.text);
    h ^= hash(key.face) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    // The two flags take the low bits below the size: size 12, bold, gives 50.
    const std::size_t small = (static_cast<std::size_t>(key.size) << 2) | (key.bold ? 2u : 0u) | (key.italic ? 1u : 0u);
    h ^= small + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

CTextMeasureCache::ThreadEntries& CTextMeasureCache::ThreadCopy()
{
    // One copy serves every cache the thread uses, hence the owner check.
    thread_local ThreadEntries copy;
    const std::uint64_t generation = generation_.load(std::memory_order_acquire);
    if (copy.owner != this || copy.generation != generation) {
        copy.entries.clear();
        copy.owner = this;
        copy.generation = generation;
    }
    return copy;
}

bool CTextMeasureCache::Find(const Key& key, float size[2])
{
    ThreadEntries& copy = ThreadCopy();
    if (auto it = copy.entries.find(key); it != copy.entries.end()) {
        size[0] = it->second.width;
        size[1] = it->second.height;
        return true;
    }
    Extent extent{};
    std::uint64_t foundIn = 0;
    {
        std::lock_guard guard(lock_);
        // Emptying comes before the lookup, so a call that finds the cache over its limit misses.
        if (entries_.size() > kMaxEntries)
            ClearLocked();
        auto it = entries_.find(key);
        if (it == entries_.end())
            return false;
        extent = it->second;
        // Relaxed order is enough, as the generation changes only under this lock.
        foundIn = generation_.load(std::memory_order_relaxed);
    }
    // An entry of an older generation than the copy's is not copied.
    if (ThreadCopy().generation == foundIn)
        copy.entries.emplace(StoredKey{key.size, key.bold, key.italic, std::wstring(key.face), std::wstring(key.text)},
                             extent);
    size[0] = extent.width;
    size[1] = extent.height;
    return true;
}

void CTextMeasureCache::Insert(const Key& key, const float size[2])
{
    std::lock_guard guard(lock_);
    const Extent extent{size[0], size[1]};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // An unchanged extent keeps the generation, sparing the threads' copies. A new key needs
        // no change either, because copies hold only hits.
        if (it->second.width != extent.width || it->second.height != extent.height) {
            it->second = extent;
            generation_.fetch_add(1, std::memory_order_acq_rel);
        }
        return;
    }
    entries_.emplace(StoredKey{key.size, key.bold, key.italic, std::wstring(key.face), std::wstring(key.text)}, extent);
}

void CTextMeasureCache::Clear()
{
    std::lock_guard guard(lock_);
    ClearLocked();
}

void CTextMeasureCache::ClearLocked()
{
    entries_.clear();
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::size_t CTextMeasureCache::Count()
{
    std::lock_guard guard(lock_);
    return entries_.size();
}
