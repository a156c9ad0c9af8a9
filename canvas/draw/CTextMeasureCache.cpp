/*
 * Stores text extents in one shared map that is guarded by a named lock. Callers build a key with
 * MakeKey, try Find and, after a miss, measure and call Insert.
 */
#include "canvas/draw/CTextMeasureCache.h"

#include "platform/os/NamedMutex.h"

namespace {

// Every user of the cache holds the process-wide lock "LOCKANNAME".
os::NamedMutex& MeasureLock()
{
    static os::NamedMutex lock(L"LOCKANNAME");
    return lock;
}

}

CTextMeasureCache& CTextMeasureCache::Shared()
{
    static CTextMeasureCache cache;
    return cache;
}

std::wstring CTextMeasureCache::MakeKey(int size, const std::wstring& face, bool bold, bool italic, const std::wstring& text)
{
    // The separators keep "12" + "宋体1" apart from "121" + "宋体".
    std::wstring key = std::to_wstring(size);
    key += L'\x1F';
    key += face;
    key += L'\x1F';
    // The two flags always take one character each, so the text can follow them without another
    // separator.
    key += bold ? L'b' : L'-';
    key += italic ? L'i' : L'-';
    key += text;
    return key;
}

bool CTextMeasureCache::Find(const std::wstring& key, float size[2])
{
    std::lock_guard guard(MeasureLock());
    // The limit is checked only here. Insert may take the map past it, and the next Find then
    // empties everything and misses.
    if (entries_.size() > kMaxEntries)
        entries_.clear();
    auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    size[0] = it->second.width;
    size[1] = it->second.height;
    return true;
}

void CTextMeasureCache::Insert(const std::wstring& key, const float size[2])
{
    std::lock_guard guard(MeasureLock());
    // An existing entry for the key is overwritten.
    entries_[key] = {size[0], size[1]};
}

void CTextMeasureCache::Clear()
{
    std::lock_guard guard(MeasureLock());
    entries_.clear();
}

std::size_t CTextMeasureCache::Count()
{
    std::lock_guard guard(MeasureLock());
    return entries_.size();
}
