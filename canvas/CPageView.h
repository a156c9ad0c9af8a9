#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "canvas/CBView.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageAuxiliaryLines.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageSelection.h"
#include "model/CActionHistory.h"
#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/CTEventQueue.h"
#include "store/CConfigColors.h"

class BaseDraw;
class CPageCanvas;
class CWorkView;
namespace gfx {
class Bitmap;
}

// The controller of one open page: what the model, the actions and the panes
// hold when they work on the page, with its canvas, guides and pictures.
class CPageView : public CBView, public CPageSide {
public:
    std::wstring rememberedContainerId;
    std::int32_t masterChanged = 0;
    std::wstring pendingTemplateKey;
    // Set on the views a build-all run loads its pages into: their draw
    // objects skip text layout and background pictures, while the canvases
    // the user works in go on as before.
    std::int32_t buildRun = 0;

    CPageView();

    CPageDocument& GetDocument() override { return document_; }
    CTEventQueue& GetQueue() override { return queue_; }
    CActionHistory& GetHistory() override { return history_; }
    CPageSelection& GetSelection() override { return selection_; }
    // The page's guide lines; the canvas paints them, the page file keeps them.
    CPageAuxiliaryLines& GetGuides() override { return guides_; }
    // The page's image references; null for a page loaded without one.
    CImageCache* GetPictures() override { return imageCache_.get(); }
    void SetImageCache(std::unique_ptr<CImageCache> cache) { imageCache_ = std::move(cache); }
    // A new image cache on the canvas's renderer for the current project.
    std::unique_ptr<CPagePictures> MakePictures() override;
    void SetPictures(std::unique_ptr<CPagePictures> pictures) override;
    // The canvas that shows the page; null while none is bound.
    void SetWorkView(CWorkView* canvas) { workView_ = canvas; }
    CWorkView* GetWorkView() const { return workView_; }
    // The canvas's renderer; new image caches of the page draw with it.
    void SetDraw(BaseDraw* draw) { draw_ = draw; }
    BaseDraw* GetDraw() const { return draw_; }
    // False for a drawing back-end that always repaints the whole window.
    bool SupportsPartialRedraw() const override;
    // True while the layout queue holds no changes waiting to run.
    bool IsLayoutIdle() const { return queue_.PendingCount() == 0; }

    // Marks the page modified ("*" in the title when asked) and repaints
    // the rectangle on the canvas (kept as the area waiting to be redrawn
    // while no canvas is bound).
    void SetModifiedRect(const CIntRect& rect, bool markTitle) override;
    // Marks the page modified ("*" when asked) and repaints the whole canvas.
    void SetModified(bool markTitle) override;
    void SetTitle(const std::wstring& title) override { CBView::SetTitle(title); }
    // "*" in the page's title, once; every call counts as a change.
    void MarkTitle();
    // How many changes have marked the page since it was made: a copy
    // written at one count is current while the count stays.
    std::uint64_t ChangeCount() const { return changeCount_; }
    // rect: window pixels of the canvas (guide bands).
    void InvalidateWindowRect(const CIntRect& rect) override;
    // The area waiting to be repainted; a full repaint clears it to zero.
    CIntRect GetInvalidRect() const { return invalid_; }
    bool IsFullRepaintPending() const { return fullRepaint_; }
    // The overlay colours and line styles the canvas draws with (the live
    // settings' colours, handed over again after the settings change).
    void SetOverlayColors(const CConfigColors& colors) { overlayColors_ = &colors; }
    const CConfigColors* GetOverlayColors() const { return overlayColors_; }
    // Tells the panes that the selection became empty (1: the page view
    // itself is shown) or changed (2: the last selected element is shown).
    void NotifySelection(int what) override;
    void NotifyPage(NotifyId id) override;
    void RefreshFonts(bool relayout) override;
    void RefreshPageStyle() override;
    void ApplyDataCalls(const std::wstring& ownerKey, CElemeBaseAttrModel& element,
                        const std::map<std::wstring, std::wstring>& row) override;
    void ForgetDataClasses(const std::wstring& ownerKey) override;

    // Marks the element as the master page's one container (on) or removes
    // the mark; false, with a message and nothing changed, when another
    // element of the page already has it.
    bool SetContainer(CElemeBaseAttrModel& element, bool on);
    // Hides or shows (hide) or locks or unlocks the last selected element,
    // as an undoable step; with clearSelection the selection is emptied.
    void ToggleHideLock(bool hide, bool clearSelection);
    // Drops the element's text layout (its subtree's too with relayout) and
    // repaints it, or, without an element, the whole page.
    void RefreshElement(bool relayout, CElemeBaseAttrModel* element, bool markTitle) override;
    // Drops the text layout of every draw object in the list and below
    // (null: the page's elements, after the master page's ones).
    void RelayoutTree(CElementList* list);
    // The pen of the dashed design outline, from the settings' line style.
    void SetOutlineStyle(const CConfigColors::Argb& colour, int dash);
    // After this master or template page was saved: its registry record
    // takes a copy of the page, and the open views that show it are told.
    void PropagateSavedPage(const CPageData& saved);
    // Rebuilds what a page saved in another view changed here.
    void ApplyExternalChanges();
    // The canvas's picture of the first top-level element; null without a
    // canvas or an element.
    std::unique_ptr<gfx::Bitmap> RenderElementPicture();
    // Before a save: drops the layout rows without elements.
    void DropEmptyRows() { document_.DropEmptyRows(); }

    // Puts the element into the topmost, then deepest, container under its
    // top-left corner (with reset, its local rectangle is reset first);
    // false when none takes it.
    bool InsertIntoContainer(CElemeBaseAttrModel& element, bool reset);

    // Template instances on the page, keyed by the first 32 characters of
    // their ids; the registry does not own them.
    void RegisterTemplateInstance(CElemeBaseAttrModel* element);
    // Rebuilds an instance's content from its changed template.
    void ReloadTemplateInstance(CElemeBaseAttrModel& instance);
    void UnregisterTemplateInstance(CElemeBaseAttrModel* element);
    // The registry becomes exactly the instances in the page's tree now:
    // deleted ones leave it, ones an undo brought back return.
    void RefreshTemplateInstances();
    // Whether the page shows an instance of the template of that key.
    bool HasTemplateInstanceOf(const std::wstring& templateKey);
    const std::map<std::wstring, CElementList>& GetTemplateInstances() const { return instances_; }

    // The painter of the page's canvas; null until the canvas binds it.
    void SetPainter(CPageCanvas* painter) { painter_ = painter; }
    CPageCanvas* GetPainter() const { return painter_; }
    // From the next frame on the painter draws a snapshot of the page
    // without the element, then the element live over it, so a repaint
    // costs only that element (in-place text editing).
    void BeginLiveEdit(CElemeBaseAttrModel* element);
    // Ends the element's live drawing, snapshot taken or not: the next
    // frame paints the whole page again.
    void EndLiveEdit(const CElemeBaseAttrModel* element);
    // The element's draw object, made by the painter's factory when it has
    // none (before a painter is bound: of its kind, from the element's own
    // rectangle, offset, text and input type).
    CPageDraw* GetDrawObject(CElemeBaseAttrModel& element) override;

private:
    // The insertion walk over one list, from its last (topmost) element.
    bool InsertIntoList(CElementList& list, CElemeBaseAttrModel& element, int x, int y);
    void RegisterInstancesIn(const CElementList& elements);

    // Declared before the document, so the page's elements go first.
    CPageAuxiliaryLines guides_;
    std::unique_ptr<CImageCache> imageCache_;
    BaseDraw* draw_ = nullptr;
    CWorkView* workView_ = nullptr;
    std::uint64_t changeCount_ = 0;
    CPageDocument document_;
    CPageData ownPageData_;
    CTEventQueue queue_{this};
    CActionHistory history_;
    CPageSelection selection_;
    CIntRect invalid_;
    bool fullRepaint_ = false;
    const CConfigColors* overlayColors_ = nullptr;
    std::map<std::wstring, CElementList> instances_;
    CPageCanvas* painter_ = nullptr;
};
