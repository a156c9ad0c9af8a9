#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "model/CElementList.h"

class CElemeBaseAttrModel;

// What the last insertion by flow learnt about its list: the scan of the
// rows from the head went past every row group before the list's last one.
// An element that lies below all of those rows goes past them again, so the
// next insertion may start at the last group. The memo is trusted only while
// nothing has touched the rows, the elements or the list since it was taken:
// every such change moves a process-wide epoch (Touch), and the list keeps
// its size and its last row group.
class CFlowScanMemo {
public:
    // Called by every access to a row table and by the changes of elements
    // that the scan reads (list order, row ids, positioned and preview
    // flags, the layout byte) that do not come with one.
    static void Touch() { epoch_.fetch_add(1, std::memory_order_relaxed); }

    void Forget() { list_ = nullptr; }
    // The list as the scan left it: `lastHead` starts its last row group, and
    // the rows before that reach no lower than maxTop and maxBottom.
    void Remember(const CElementList& list, const CElemeBaseAttrModel* lastHead, float maxTop, float maxBottom);
    // The position of the last group's head when the memo still describes
    // the list and an element from offsetY to offsetBottom goes past every
    // row before it; the list's end otherwise.
    CElementList::iterator Resume(CElementList& list, float offsetY, float offsetBottom) const;
    float MaxTop() const { return maxTop_; }
    float MaxBottom() const { return maxBottom_; }

private:
    static std::uint64_t Epoch() { return epoch_.load(std::memory_order_relaxed); }

    static inline std::atomic<std::uint64_t> epoch_{0};

    const CElementList* list_ = nullptr;
    std::size_t size_ = 0;
    const CElemeBaseAttrModel* lastHead_ = nullptr;
    float maxTop_ = -std::numeric_limits<float>::infinity();
    float maxBottom_ = -std::numeric_limits<float>::infinity();
    std::uint64_t takenAt_ = 0;
};
