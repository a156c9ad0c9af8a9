#pragma once
#include "model/CBoxSides.h"
#include "model/CElementTreeOps.h"

class CElemeBaseAttrModel;
struct CBorderStyle;
struct CElemeRowContext;

// Result of taking new margins.
enum class MarginResult {
    Applied,
    // A stretch- or shrink-sized element with a parent: its parent's box
    // would have to be placed again, so nothing was changed.
    RefusedSizedToContainer,
};

// The layout arithmetic after an element's box changed: percent lengths
// resolved against the container, the children flowed again after a width
// change, new padding, margins or borders applied, the overflow box fitted
// to the children, and relayouts queued on the page's event queue.
class CElemeLayoutCalc : public CElementTreeOps {
public:
    explicit CElemeLayoutCalc(CPageSide* view = nullptr) : CElementTreeOps(view) {}

    // Margins resolve in whole pixels: container * integer part / 100.
    static int ResolveMarginPercent(const CUnitValue& margin, int container);

    void ReflowChildren(CElemeBaseAttrModel& element, CElemeRowContext& context);
    void ApplyPadding(CElemeBaseAttrModel& element, const CBoxSides* newPadding);
    MarginResult ApplyMargins(CElemeBaseAttrModel& element, const CBoxSides& newMargins);
    void ApplyBoxDelta(const CBorderStyle* oldBorder, CElemeBaseAttrModel& element);
    void QueueRelayout(CElemeBaseAttrModel* element, bool checkFloat, int value);
    void QueueFirstChildRelayout(CElemeBaseAttrModel& element);
    void QueuePaddingBorderChange(CElemeBaseAttrModel& element, int dx, int dy);
    void FitToChildren(CElemeBaseAttrModel& element);
    void SizeFromDrawObject(CElemeBaseAttrModel& element);
    void ComputeLocalExtent(CElemeBaseAttrModel& element);
    void GetCentredRect(CElemeBaseAttrModel& element, CIntRect& rect);

private:
    void ReflowChild(CElemeRowContext& context, CElemeBaseAttrModel& child, CElemeBaseAttrModel* previous);
    void ApplyWidthSizing(CElemeRowContext& context, CElemeBaseAttrModel& child, int available, bool fromLeft);
    void PlaceInRow(CElemeRowContext& context, CElemeBaseAttrModel& child, int available,
        const CElemeBaseAttrModel* previous);
    void CentreChild(CElemeBaseAttrModel& child, int available);
    void FlushFloatRightRow(CElemeRowContext& context, int available);
    void PlaceFloatRight(CElemeRowContext& context, CElemeBaseAttrModel& child, const CElemeBaseAttrModel* right,
        int available);
    void ResolvePositionedPercent(CElemeRowContext& context, CElemeBaseAttrModel& child);
    void ResizeResolved(CElemeBaseAttrModel& child, int dw, int dh);
    // Moves a positioned or float-right element whose insets grew by
    // (dw, dh); false when the element is a plain flow element.
    bool KeepOuterEdges(CElemeBaseAttrModel& element, int& dw, int& dh);
    void GrowBox(CElemeBaseAttrModel& element, int dw, int dh);
    void ShiftDescendants(CElemeBaseAttrModel& element, int dx, int dy);
    int ContainerWidth(const CElemeBaseAttrModel& element);
};
