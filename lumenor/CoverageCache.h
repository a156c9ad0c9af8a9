#pragma once
// Coverage masks kept under keys that say everything a mask is rendered
// from, so a mask found is the one a fresh rendering would give. Past the
// byte limit the cache starts empty again.
#include "lumenor/CoverageMask.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace lumenor {

template <class Key, class Hash>
class CoverageCache {
public:
    explicit CoverageCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    // The mask kept under the key, or null.
    const CoverageMask* Find(const Key& key) const
    {
        const auto found = masks_.find(key);
        return found == masks_.end() ? nullptr : &found->second;
    }
    // Keeps the mask under the key; the reference lasts until the next Keep.
    const CoverageMask& Keep(const Key& key, CoverageMask mask)
    {
        if (bytes_ + mask.Bytes() > byteLimit_)
            Clear();
        CoverageMask& slot = masks_[key];
        bytes_ -= slot.Bytes();
        slot = std::move(mask);
        bytes_ += slot.Bytes();
        return slot;
    }
    std::size_t Count() const { return masks_.size(); }
    std::size_t Bytes() const { return bytes_; }
    void Clear()
    {
        masks_.clear();
        bytes_ = 0;
    }

private:
    std::unordered_map<Key, CoverageMask, Hash> masks_;
    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
};

}
