#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "canvas/CBView.h"
#include "canvas/CPageDocument.h"
#include "canvas/CPageSelection.h"
#include "model/CActionHistory.h"
#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CPageData.h"
#include "model/CTEventQueue.h"
#include "store/CConfigColors.h"

class CPageCanvas;
class CPageDraw;
namespace gfx {
class Bitmap;
}

// The controller of one open page: what the model, the actions and the panes
// hold when they work on the page.
class CPageView : public CBView {
public:
    std::wstring rememberedContainerId;
    std::int32_t masterChanged = 0;
    std::wstring pendingTemplateKey;
    // While set, moving an element frees its style's drawing caches and
    // resizing refreshes its layout-row entry.
    std::int32_t cacheMark = 0;
    // Set by the layout code, cleared at the end of the canvas paint.
    std::int32_t fontTracking = 0;
    std::int32_t layoutRan = 0;
    // Set by font swaps: the next paint re-measures text whose font changed.
    std::int32_t fontChanged = 0;
    // Set on the views a build-all run loads its pages into: their draw
    // objects skip text layout and background pictures, while the canvases
    // the user works in go on as before.
    std::int32_t buildRun = 0;

    CPageView();

    CPageDocument& GetDocument() { return document_; }
    // False for a drawing back-end that always repaints the whole window.
    bool SupportsPartialRedraw() const;
    // True while the layout queue holds no changes waiting to run.
    bool IsLayoutIdle() const { return queue_.PendingCount() == 0; }
    CTEventQueue& GetQueue() { return queue_; }
    // The page's top-level elements, in paint and flow order.
    CElementList& GetElements() { return document_.GetViewElements(); }
    // The page record the document points at (the view's own until a
    // loaded page is attached).
    CPageData& GetPageData() { return *document_.GetPageData(); }
    CPageAuxiliaryLines& GetGuides() { return document_.GetGuides(); }
    CActionHistory& GetHistory() { return history_; }
    CPageSelection& GetSelection() { return selection_; }

    // Marks the page modified ("*" in the title when asked) and repaints
    // the rectangle on the canvas (kept as the area waiting to be redrawn
    // while no canvas is bound).
    void SetModifiedRect(const CIntRect& rect, bool markTitle);
    // Marks the page modified ("*" when asked) and repaints the whole canvas.
    void SetModified(bool markTitle);
    // "*" in the page's title, once.
    void MarkTitle();
    // rect: window pixels of the canvas (guide bands).
    void InvalidateWindowRect(const CIntRect& rect);
    // The area waiting to be repainted; a full repaint clears it to zero.
    CIntRect GetInvalidRect() const { return invalid_; }
    bool IsFullRepaintPending() const { return fullRepaint_; }
    // The overlay colours and line styles the canvas draws with (the live
    // settings' colours, handed over again after the settings change).
    void SetOverlayColors(const CConfigColors& colors) { overlayColors_ = &colors; }
    const CConfigColors* GetOverlayColors() const { return overlayColors_; }
    // Tells the panes that the selection became empty (1: the page view
    // itself is shown) or changed (2: the last selected element is shown).
    void NotifySelection(int what);

    // Marks the element as the master page's one container (on) or removes
    // the mark; false, with a message and nothing changed, when another
    // element of the page already has it.
    bool SetContainer(CElemeBaseAttrModel& element, bool on);
    // Hides or shows (hide) or locks or unlocks the last selected element,
    // as an undoable step; with clearSelection the selection is emptied.
    void ToggleHideLock(bool hide, bool clearSelection);
    // The toggle itself, shared with its undo: flips the flag, tells the
    // layer pane and, for the visible flag, lets the layout around the
    // element follow at once. The area the layout moved joins rect.
    void ApplyHideLock(CElemeBaseAttrModel& element, bool hide, CIntRect& rect);
    // Drops the element's text layout (its subtree's too with relayout) and
    // repaints it, or, without an element, the whole page.
    void RefreshElement(bool relayout, CElemeBaseAttrModel* element, bool markTitle);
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
    // The canvas's picture of the first top-level element, saved at path;
    // null without a canvas or an element.
    std::unique_ptr<gfx::Bitmap> RenderElementImage(const std::wstring& path);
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

    // The list an element stands in: its parent's children or the page's
    // top-level elements.
    CElementList& GetHoldingList(const CElemeBaseAttrModel* element);
    // The element's place in its list, or -1 when it is not in it.
    int GetFlowIndex(const CElemeBaseAttrModel* element);
    bool IsInTree(const CElemeBaseAttrModel* element) { return GetFlowIndex(element) >= 0; }
    // Puts an element back at the place it had in its list (appended when
    // that place is unknown or past the end) and into its layout row.
    void InsertElement(CElemeBaseAttrModel* element, int flowIndex);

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
    CPageDraw* GetDrawObject(CElemeBaseAttrModel& element);

    // Takes the selected elements out of the tree and their layout rows
    // without deleting them; their parent links stay so that an undo can put
    // them back. The element after the gap is laid out again at once.
    void DeleteSelection(CIntRect& rect, bool record);

private:
    // Makes the element a member of its layout row again (the row is made
    // anew when it went with the element's removal).
    void RejoinRow(CElemeBaseAttrModel& element);
    // Queues the project-level data of the removed elements' trees for
    // removal (an element inside another removed one goes with it).
    void NoteRemovals(const CElementList& removed);
    // The insertion walk over one list, from its last (topmost) element.
    bool InsertIntoList(CElementList& list, CElemeBaseAttrModel& element, int x, int y);
    // The first element after the first removed one that stays in the list.
    static CElemeBaseAttrModel* FindFollower(const CElementList& list, const CElementList& removed);
    void RegisterInstancesIn(const CElementList& elements);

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
