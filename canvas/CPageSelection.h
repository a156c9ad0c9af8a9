#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "model/CDragOptions.h"
#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CSelectionSide.h"

class BaseDraw;
class CActionHistory;
struct CConfigColors;
class CElemeBaseAttrModel;
class CPageView;
struct CTChangeInfo;

// The selected elements of one canvas, in selection order, with their union
// rectangle, and the state of one drag: a move of the whole selection or a
// resize of one element by one of its eight handles. The end of a drag
// records the undo action (when asked) before it writes the result into the
// elements. The undo actions replay their moves and resizes through here.
class CPageSelection : public CSelectionSide {
public:
    CPageSelection() = default;

    // Setup, re-bound whenever a page is attached to the canvas.
    void SetPageView(CPageView* view) { pageView_ = view; }
    void SetHistory(CActionHistory* history) { history_ = history; }
    void SetZoom(float zoom) { zoom_ = zoom; }
    void SetScrollOrigin(int x, int y);
    CIntRect ToViewRect(const CIntRect& rect) const;
    // The overlay settings: margin and position overlays widen the repaint
    // bounds; the drag rectangle takes its colours and dash from them.
    void SetMoveStyle(const CConfigColors* look) { moveStyle_ = look; }
    // The page's rectangle in canvas pixels, where the drag rectangle starts.
    void SetOrigin(const CIntRect* pageRect) { origin_ = pageRect; }
    void SetDraw(BaseDraw* draw) { draw_ = draw; }
    // The bound page view, else the application's current one.
    CPageView* GetPageView() const;

    // Membership. Add returns 0 when the layer rule refused the element.
    int Add(CElemeBaseAttrModel* element, bool checkLayer) override;
    void Remove(CElemeBaseAttrModel* element) override;
    bool Find(const CElemeBaseAttrModel* element) const override;
    const CElementList& GetList() const override { return elements_; }
    // Empties the set; with destroy the selected elements are deleted.
    void Clear(bool destroy) override;
    bool TakeLayerRefusal(bool clear);
    // Exactly one element is selected, it can hold children and has none.
    bool IsSingleEmptyContainer() const;
    // Rubber band: adds every element of the list (or, failing that, of its
    // children) that lies wholly inside the rectangle, right and bottom
    // exclusive. Never leaves the layer refusal set.
    void SelectInRect(const CElementList& list, const CIntRect& rect);
    // Makes the last selected element under the point the pending one.
    bool HitSelected(int x, int y);
    CElemeBaseAttrModel* GetPendingElement() const { return pending_; }

    // Geometry.
    void RecomputeBounds();
    CIntRect GetRawBounds() const { return bounds_; }
    // The repaint rectangle of the selection with its handles, in view
    // coordinates; empty when the back-end repaints the whole window.
    CIntRect GetBounds() const override;
    void SaveBounds() override { beforeDragBounds_ = GetBounds(); }
    void BeginDragBounds();
    CIntRect GetStartBounds() const { return startBounds_; }
    // The selected elements with the margins, positions and shadows the
    // overlays show; empty when neither overlay is shown.
    CIntRect GetExtendedBounds() const;

    // Drag. The step that starts a drag gives its options; they hold until
    // the drag ends, whatever later steps of the same drag pass.
    void MoveBy(float dx, float dy, const CDragOptions& options = {}) override;
    void Offset(float dx, float dy, const CDragOptions& options = {}) { MoveBy(dx, dy, options); }
    // Does nothing, and starts no drag, unless exactly one element is
    // selected.
    void ResizeBy(int handle, float dx, float dy, bool keepSquare, const CDragOptions& options = {}) override;
    bool IsMoving() const { return moving_ != 0; }
    bool IsResizing() const { return resizing_ != 0; }
    float GetDragX() const { return dragX_; }
    float GetDragY() const { return dragY_; }
    // False when no drag is pending; otherwise records the undo action when
    // asked, applies the drag and gives the rectangle to repaint.
    bool EndDrag(CIntRect& out, bool record) override;
    // Frames and handles of the selected elements and, while several are
    // moved, the drag rectangle; scroll in window pixels.
    void Paint(int scrollX, int scrollY);
    // The first element's picture, background and shadow images made again
    // at its current size.
    void RefreshFocusImages() override;

private:
    // How far handles reach beyond a box, in page units at the zoom.
    int HandleMargin() const;
    void ExtendBounds(const CElemeBaseAttrModel* element);
    CIntRect GetHandleBounds(const CIntRect& rect) const;
    bool IsFirstMovable() const;
    // Takes the options of a drag on its first step.
    void StartDrag(const CDragOptions& options);
    void SaveSnapshots();
    bool EndMove(CIntRect& out);
    void EndResize(CIntRect& out);
    void ApplyMoveToAll();
    void ApplySizeToStyle(CElemeBaseAttrModel* element) const;
    // The change records the drag end posts to the page's layout queue.
    std::unique_ptr<CTChangeInfo> MoveChange() const;
    static std::unique_ptr<CTChangeInfo> SizeChange();
    // Runs the page's layout queue and widens the bounds by what it touched.
    void AddDirtyRect();
    // The flow elements of the drag take their place in their list again.
    void RelayoutMoved();
    void ResetDrag();
    void PaintDragRect();

    float zoom_ = 1.0f;
    int scrollX_ = 0;
    int scrollY_ = 0;
    float lastStepX_ = 0.0f;
    float lastStepY_ = 0.0f;
    float dragX_ = 0.0f;
    float dragY_ = 0.0f;
    std::uint8_t moving_ = 0;
    std::uint8_t resizing_ = 0;
    CIntRect bounds_;
    std::uint8_t singleBox_ = 0;
    CIntRect startBounds_;
    CIntRect beforeDragBounds_;
    std::uint8_t layerRefused_ = 0;
    CActionHistory* history_ = nullptr;
    int handle_ = 0;
    CDragOptions options_;
    CPageView* pageView_ = nullptr;
    CElementList elements_;
    // The same elements, for membership in constant time: a rubber band
    // over many elements adds each once.
    std::unordered_set<const CElemeBaseAttrModel*> members_;
    CElemeBaseAttrModel* pending_ = nullptr;
    const CConfigColors* moveStyle_ = nullptr;
    const CIntRect* origin_ = nullptr;
    BaseDraw* draw_ = nullptr;
};
