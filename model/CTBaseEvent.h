#pragma once
#include <memory>

#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CTChangeInfo.h"

class CElemeBaseAttrModel;
class CPageSide;

// Base of the layout change events of a page's queue. The queue hands the
// event its page view and the batch's dirty rectangle before it runs it.
class CTBaseEvent {
public:
    CPageSide* view = nullptr;
    CElemeBaseAttrModel* element = nullptr;  // not owned
    std::unique_ptr<CTChangeInfo> info;      // may be null
    CIntRect* dirty = nullptr;

    CTBaseEvent(CElemeBaseAttrModel* changed, std::unique_ptr<CTChangeInfo> change);
    CTBaseEvent(const CTBaseEvent&) = delete;
    CTBaseEvent& operator=(const CTBaseEvent&) = delete;
    virtual ~CTBaseEvent() = default;
    virtual void Run() {}

protected:
    // The element's parent's children, or the page's top-level list.
    CElementList* GetSiblings() const;
    void UnionElementRect(const CElemeBaseAttrModel& other);
    std::int32_t Code() const { return info ? info->code : ChangeCode::None; }
};
