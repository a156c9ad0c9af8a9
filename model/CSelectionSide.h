#pragma once
// The selection of a page as the model and the undo actions use it: the
// selected elements in selection order with their union rectangle, and the
// drags that move the whole selection or resize one element by one of its
// eight handles (the undo actions replay their moves and resizes through
// here). The canvas implements it (CPageSelection); this base is the
// selection of a page without a canvas, which selects nothing.
#include "model/CDragOptions.h"
#include "model/CElementList.h"
#include "model/CIntRect.h"

class CElemeBaseAttrModel;

class CSelectionSide {
public:
    // Resize handles, clockwise from the top-left corner.
    static constexpr int kHandleTopLeft = 0;
    static constexpr int kHandleTop = 1;
    static constexpr int kHandleTopRight = 2;
    static constexpr int kHandleRight = 3;
    static constexpr int kHandleBottomRight = 4;
    static constexpr int kHandleBottom = 5;
    static constexpr int kHandleBottomLeft = 6;
    static constexpr int kHandleLeft = 7;

    CSelectionSide() = default;
    CSelectionSide(const CSelectionSide&) = delete;
    CSelectionSide& operator=(const CSelectionSide&) = delete;
    virtual ~CSelectionSide() = default;

    // Membership. Add returns 0 when the layer rule refused the element.
    virtual int Add(CElemeBaseAttrModel* element, bool checkLayer) { return 1; }
    virtual void Remove(CElemeBaseAttrModel* element) {}
    virtual bool Find(const CElemeBaseAttrModel* element) const { return false; }
    // Empties the set; with destroy the selected elements are deleted.
    virtual void Clear(bool destroy) {}
    virtual const CElementList& GetList() const { return empty_; }
    int GetCount() const { return static_cast<int>(GetList().size()); }
    bool HasSelection() const { return !GetList().empty(); }
    CElemeBaseAttrModel* GetFirst() const { return GetList().empty() ? nullptr : GetList().front(); }
    CElemeBaseAttrModel* GetLast() const { return GetList().empty() ? nullptr : GetList().back(); }

    // The repaint rectangle of the selection with its handles, in view
    // coordinates; empty when the back-end repaints the whole window.
    virtual CIntRect GetBounds() const { return {}; }
    // Keeps the bounds before a drag.
    virtual void SaveBounds() {}

    // Drag. The step that starts a drag gives its options; they hold until
    // the drag ends, whatever later steps of the same drag pass.
    virtual void MoveBy(float dx, float dy, const CDragOptions& options = {}) {}
    // Does nothing, and starts no drag, unless exactly one element is
    // selected.
    virtual void ResizeBy(int handle, float dx, float dy, bool keepSquare, const CDragOptions& options = {}) {}
    // False when no drag is pending; otherwise records the undo action when
    // asked, applies the drag and gives the rectangle to repaint.
    virtual bool EndDrag(CIntRect& out, bool record) { return false; }
    // The first element's picture, background and shadow images made again
    // at its current size.
    virtual void RefreshFocusImages() {}

private:
    CElementList empty_;
};
