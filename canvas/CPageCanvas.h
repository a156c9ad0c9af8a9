#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "canvas/draw/CDrawBrush.h"
#include "model/CElementList.h"
#include "model/CFontStyle.h"
#include "model/CIntRect.h"
#include "model/CViewSize.h"
#include "store/CConfigColors.h"

class BaseDraw;
class CElemeBaseAttrModel;
class CPageDraw;
class CPageSelection;
class CPageView;
class CProjectModel;
struct CPageData;
struct CStyleTable;
struct CTransformCache;

// Paints one page of a design canvas: frame and page background, every
// element through its draw object (made on demand), the selected element's
// overlays and the veil over a master page outside its container. While one
// element is dragged or edited a snapshot of the page is drawn with that
// element live over it.
class CPageCanvas {
public:
    // More elements than this make a snapshot worth taking.
    static constexpr int kSnapshotThreshold = 20;

    CPageCanvas();
    ~CPageCanvas();
    CPageCanvas(const CPageCanvas&) = delete;
    CPageCanvas& operator=(const CPageCanvas&) = delete;

    void SetContext(CPageData* pageData, const CIntRect* pageRect, CElementList* elements, CPageSelection* selection);
    void SetOptions(const CConfigColors* overlayOptions) { options_ = overlayOptions; }
    void SetPageView(CPageView* view) { view_ = view; }
    // The project whose default fonts and folder the elements use; may be null.
    void SetProject(CProjectModel* project) { project_ = project; }
    void SetViewSize(const CViewSize* size) { viewSize_ = size; }
    void SetDraw(BaseDraw* draw);
    void SetScroll(int x, int y);
    void SetExportMode(int on) { exportMode_ = on; }
    void SetDrawFrame(int on) { drawFrame_ = on; }

    // The window rectangle a repaint may change. An element whose painted
    // extent misses it is not painted (its children are still visited);
    // a font pass, a snapshot frame and an export paint everything.
    void SetPaintClip(const CIntRect& clip);
    void ClearPaintClip() { clipped_ = false; }

    // One frame.
    void Paint(const CFontStyle* defaultFont);

    CPageDraw* EnsureDrawObject(CElemeBaseAttrModel& element);
    // Gives the element the draw object of its kind, bound to this canvas.
    void CreateDrawObject(CElemeBaseAttrModel& element);
    // The bare draw object of an element kind.
    static std::unique_ptr<CPageDraw> MakeDrawObject(std::int32_t kind, const CConfigColors* overlayOptions);

    void BeginSnapshot(const CElementList* list);
    void BeginSnapshotFor(CElemeBaseAttrModel* element);
    void DropSnapshot();
    // Leaves snapshot mode even before a snapshot was taken, so that no
    // later pass takes one for a live element nobody moves or edits.
    void EndSnapshotMode();
    bool IsInSnapshotMode() const { return snapshotMode_ != 0; }
    // A frame that may take the page's snapshot draws all of the view, since
    // the snapshot is the whole view; once it is taken, a frame draws it and
    // the live element through the repaint's area only.
    bool MayTakeSnapshot() const;
    const CElemeBaseAttrModel* GetLiveElement() const { return live_; }
    int GetElementCount() const { return elementCount_; }

    void RebuildFontTable();
    const CFontStyle& GetKindFont(std::int32_t kind);
    // The page's background: the project's page style under the page's (or
    // its master page's) own.
    void RefreshPageStyle();
    const CIntRect& GetPageExtent() const { return extent_; }

private:
    void DrawElements(CElementList& list, const CFontStyle* parentFont, float parentX, float parentY,
                      CTransformCache* parentTransform);
    // Draws the element, its overlays and its children at its place under
    // the parent; false when the element is not drawn.
    void DrawElement(CElemeBaseAttrModel& element, CPageDraw& draw, CFontStyle& font, CTransformCache* parentTransform);
    void DrawLiveElement();
    void PaintOverlays(CElemeBaseAttrModel& element, CPageDraw& draw);
    // The element's transform, or its parent's, set on the back-end; null
    // when neither has one.
    CTransformCache* ApplyElementTransform(CElemeBaseAttrModel& element, CTransformCache* parentTransform);
    void MergeElementFont(CElemeBaseAttrModel& element, CFontStyle& out, const CFontStyle* parentFont);
    void PaintPageFrame();
    void PaintPageBackground();
    void PaintMasterVeil(CElemeBaseAttrModel& first);
    void TrackExtent(const CElemeBaseAttrModel& element);
    bool IsOnScreen(const CPageDraw& draw) const;
    // Whether nothing the element paints (its outline, shadow and overlays
    // included) reaches into the area, in view pixels.
    bool Misses(const CElemeBaseAttrModel& element, const CPageDraw& draw, const CTransformCache* parentTransform,
                const CIntRect& area) const;
    // The font the element hands its children.
    static void NarrowChildFont(const CElemeBaseAttrModel& element, CFontStyle& font);
    bool IsFontPass() const;
    bool HasMasterData() const;
    int ViewWidth() const { return viewSize_ ? viewSize_->width : 0; }
    int ViewHeight() const { return viewSize_ ? viewSize_->height : 0; }

    CPageData* pageData_ = nullptr;
    const CConfigColors* options_ = nullptr;
    const CIntRect* pageRect_ = nullptr;
    CElementList* elements_ = nullptr;
    CPageSelection* selection_ = nullptr;
    int scrollX_ = 0;
    int scrollY_ = 0;
    const CViewSize* viewSize_ = nullptr;
    std::unique_ptr<CStyleTable> pageStyle_;
    CPageView* view_ = nullptr;
    CProjectModel* project_ = nullptr;
    std::map<std::int32_t, CFontStyle> fontTable_;
    int snapshotMode_ = 0;
    CElemeBaseAttrModel* live_ = nullptr;
    float liveParentX_ = 0.0f;
    float liveParentY_ = 0.0f;
    CTransformCache* liveParentTransform_ = nullptr;
    int elementCount_ = 0;
    BaseDraw* draw_ = nullptr;
    int exportMode_ = 0;
    int drawFrame_ = 1;
    bool visibleOnly_ = false;
    bool clipped_ = false;
    bool clipActive_ = false;
    bool fontPassCulls_ = false;
    CIntRect paintClip_;
    CIntRect extent_;
    bool trackExtent_ = false;
    CDrawBrush veilBrush_{100, 255, 255, 255};
    CIntRect containerRect_;
};
