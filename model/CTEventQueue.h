#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/CIntPair.h"
#include "model/CIntRect.h"
#include "model/CTBaseEvent.h"
#include "model/CTChangeInfo.h"

class CElemeBaseAttrModel;
class CPageSide;

// The layout change events of one page. Edits post the consequences of a
// change here instead of chasing them; the canvas runs the queue after it
// has painted, and events posted by a running event run in the same pass.
class CTEventQueue {
public:
    explicit CTEventQueue(CPageSide* view) : view_(view) {}
    CTEventQueue(const CTEventQueue&) = delete;
    CTEventQueue& operator=(const CTEventQueue&) = delete;

    void PostSizeChange(CElemeBaseAttrModel* element, int dx, int dy, std::unique_ptr<CTChangeInfo> info);
    void PostWidthChange(CElemeBaseAttrModel* element, std::unique_ptr<CTChangeInfo> info);
    void PostPositionChange(CElemeBaseAttrModel* element, std::unique_ptr<CTChangeInfo> info);
    void PostPaddingBorderChange(CElemeBaseAttrModel* element, int dx, int dy);
    void PostBoxPosition(CElemeBaseAttrModel* element);
    // The deltas are the size pair, negated for an element that is not shown.
    void PostNoneChange(CElemeBaseAttrModel* element, CIntPair size, bool runNow);
    void PostTextChange(CElemeBaseAttrModel* element);
    void PostTextChangeIfContentSized(CElemeBaseAttrModel* element, bool force);
    // While a re-measure is pending: a text change for an element whose
    // painted font inputs differ from those the paint passes now.
    void PostTextChangeIfFontChanged(CElemeBaseAttrModel* element, std::int32_t fontSize,
        const std::wstring& fontFamily, float lineHeight);
    void SetTextAndPost(CElemeBaseAttrModel* element, const std::wstring& text);
    // Fills the element's data text template from the row ("@name").
    void ApplyDataText(CElemeBaseAttrModel* element, const std::map<std::wstring, std::wstring>& row);

    // Runs the batch; false when none was open or a build-all run is going,
    // in which case the events are dropped unrun.
    bool Run();
    const CIntRect& GetDirtyRect() const { return dirty_; }
    void UnionDirtyRect(int left, int top, int right, int bottom);
    std::size_t PendingCount() const { return events_.size(); }
    // What the size changes posted for the element and not yet run added to
    // its box: a running change sees its neighbours as they were before
    // their own changes, as if each change had run on its own.
    CIntPair PendingResize(const CElemeBaseAttrModel& element) const;
    // How far those changes moved its bottom edge.
    int PendingBottomShift(const CElemeBaseAttrModel& element) const;
    // A text measure resizes a float-right box from its left-top corner:
    // its bottom stays where it was.
    static bool ResizeKeepsBottom(const CElemeBaseAttrModel& element, const CTChangeInfo* info);
    void SetRemeasurePending(bool pending) { remeasurePending_ = pending; }
    bool IsRemeasurePending() const { return remeasurePending_; }

private:
    struct PendingResizeEntry {
        CIntPair size;
        int bottom = 0;
    };

    void OpenBatch();
    void Append(std::unique_ptr<CTBaseEvent> event);
    void UnionElement(const CElemeBaseAttrModel& element);
    void SettleResize(const CTBaseEvent& event);
    const PendingResizeEntry* FindPending(const CElemeBaseAttrModel& element) const;
    // Runs the measured size changes from event i on in one walk when they
    // allow it, leaving i at the last of them.
    bool RunBatchFrom(std::size_t& i);

    std::vector<std::unique_ptr<CTBaseEvent>> events_;
    CPageSide* view_;
    bool remeasurePending_ = false;
    bool batchOpen_ = false;
    CIntRect dirty_;
    std::unordered_map<const CElemeBaseAttrModel*, PendingResizeEntry> pendingResize_;
};
