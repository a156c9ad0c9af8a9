#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/CUnitValue.h"

class CActionChangePositionRightBootom;
class CBaseActions;
class CElemeBaseAttrModel;
class CSelectionSide;
class CPageSide;
struct CBoxSides;
struct CDragOptions;
struct CIntRect;

// Turns a length typed into a pane into a change of one element's geometry:
// stores the length, works out its pixel size and drives the page's
// selection, so that the drag engine records the undo step.
class CElementResizer {
public:
    // Which length an edit sets (for a positioned element left, top and
    // right are position offsets, otherwise margins).
    struct EditKey {
        static constexpr int Left = 1;
        static constexpr int Top = 2;
        static constexpr int Right = 4;
        static constexpr int Width = 100;
        static constexpr int Height = 101;
    };
    struct Edit {
        CUnitValue value;
        std::int32_t key = EditKey::Width;
        bool repaint = true;
        bool record = true;
    };

    CElementResizer(CElemeBaseAttrModel* element, CPageSide* view);

    // The bound view, else the application's current one; null (after
    // telling the user) when there is none.
    CPageSide* GetView();
    // Stores the length under the key and returns its size in pixels.
    int SetSize(CElemeBaseAttrModel* element, int key, const CUnitValue& length);
    // The width a max length gives the element (its auto width), stored
    // nowhere.
    int ComputeAutoWidth(CElemeBaseAttrModel& element);
    void ApplyEdit(const Edit& edit);
    // A new right or bottom offset of a positioned element (left and top of
    // the sides are not used). The undo action is handed out for the caller
    // to push; null when nothing changed.
    std::unique_ptr<CActionChangePositionRightBootom> SetPosition(const CBoxSides& sides);
    // New margins; the undo action is handed out for the caller to push;
    // null when the layout refuses them (nothing changed).
    std::unique_ptr<CBaseActions> SetMargins(const CBoxSides& margins);
    // A positioned element keeps its place but is held by its right (bottom)
    // offset from now on.
    void AnchorRight();
    void AnchorBottom();
    // New page size; every top-level element and every guide moves by
    // (dx, dy).
    void SetPageSize(int width, int height, int dx, int dy);
    // For a content-sized element: measures its text again through the
    // page's layout queue; false (nothing done) for any other element.
    bool RelayoutAndRedraw(bool reselect, bool repaint);
    void SetHref(const std::wstring& text);
    // Shows the element's test data: the data calls of the element and of
    // every descendant with a data template run against the element's data
    // values, its generated classes made anew. The element ends selected.
    void ReapplyData(bool repaint);

private:
    void ApplyDataTree(CPageSide& view, CElemeBaseAttrModel& element);
    // An auto width (height) held by both offsets of a positioned element:
    // the left (top) edit moves it and the size follows so that its far edge
    // stays. False when the edit is not of that kind.
    bool ApplyAnchored(CPageSide& view, const Edit& edit, int v, int oldLeft, int oldTop, const CIntRect& bounds,
                       const CDragOptions& options);
    // Room from the right edge of a float-right element to its next sibling
    // in the row, else to the content right of its container.
    int FreeSpaceRight(CPageSide& view) const;
    void AnchorFar(bool horizontal);
    // The selection holding just the element.
    CSelectionSide& SelectOnly(CPageSide& view);
    // Resize first, then move; each ends its drag without recording.
    void ResizeThenMove(CSelectionSide& selection, int dw, int dh, int dx, int dy);
    static CUnitValue* TargetLength(CElemeBaseAttrModel& element, int key);
    static int PercentBase(const CElemeBaseAttrModel& element, int key);
    int ComputeAutoHeight(CElemeBaseAttrModel& element);
    int PositionedAutoWidth(CElemeBaseAttrModel& element);
    int PositionedAutoHeight(CElemeBaseAttrModel& element);
    static int ChildrenHeight(const CElemeBaseAttrModel& element);
    int ChildrenWidth(CElemeBaseAttrModel& element);
    int TextWidth(CElemeBaseAttrModel& element);
    int TextHeight(CElemeBaseAttrModel& element);
    int PageWidth();
    int PageHeight();
    void ShiftTopLevel(CElemeBaseAttrModel& element, int oldWidth, int newWidth, int dx, int dy);
    static void ShiftGuides(CPageSide& view, int dx, int dy);

    CElemeBaseAttrModel* element_;
    CPageSide* view_;
    std::int32_t busy_ = 0;
};
