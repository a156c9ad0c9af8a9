#pragma once
#include <climits>
#include <memory>

#include "model/CIntRect.h"
#include "model/CTBaseEvent.h"

class CElemeLayoutCalc;
class CElementResizer;
class CEventModelPropertyHanld;

// A size change of an element: its row neighbours follow, a shrink-to-fit
// or auto-height parent is resized to its children, and the parent's
// overflow box follows its children.
class CTWidthChangeEvent : public CTBaseEvent {
public:
    int dx = 0;
    int dy = 0;
    std::unique_ptr<CElementResizer> resizer;
    std::unique_ptr<CElemeLayoutCalc> calc;
    bool siblingsDepend = false;
    // Posted with a resize already applied: the queue counts its deltas as
    // pending until it runs, and how far the resize moved the bottom edge.
    bool resizePending = false;
    int pendingBottom = 0;
    CIntRect extent{INT_MAX, INT_MAX, 0, 0};
    std::unique_ptr<CEventModelPropertyHanld> handler;

    CTWidthChangeEvent(CElemeBaseAttrModel* changed, int deltaX, int deltaY, std::unique_ptr<CTChangeInfo> change);
    ~CTWidthChangeEvent() override;
    void Run() override;
    virtual bool ShouldPropagate();

    void UnionDirty(const CElemeBaseAttrModel& other) { UnionElementRect(other); }
    // Fits the parent's overflow box to `extent`, as a run of changes of the
    // parent's children ends.
    void FitParentLocalRectOf(bool post, CElemeBaseAttrModel& parent) { FitParentLocalRect(post, parent); }
    const CTChangeInfo* GetInfo() const { return info.get(); }

protected:
    bool HandleParentPercent();
    void AttachHandler();
    void ReflowChildren();
    void MoveSiblings();
    void Reflow();
    bool CanGrowParent() const;
    // When the change neither grows the parent nor moves the siblings, the
    // parent's overflow box is fitted after the element's row was flowed
    // again, so that it reads the margins of the element's new place.
    void FitParentAfterFlow();
    void NoteSiblingDependence(const CElemeBaseAttrModel& sibling);
    void ResizeParent(int dw, int dh);
    void FitParentToChildren(bool post);
    void FitParentLocalRect(bool post, CElemeBaseAttrModel& parent);

private:
    bool fitParentAfterFlow_ = false;
};
