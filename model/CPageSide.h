#pragma once
// One page as the model and the undo actions work on it: its data (the
// document: elements, rows, the page record, the master content, the
// pending project changes), its layout queue, its undo history, its
// selection and guides, the draw objects and pictures of its elements, and
// the marks that tell the page's canvas what to repaint and that the page
// was modified. The canvas implements it (CPageView); a build-all run uses a
// page without a canvas.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CPagePictures.h"
#include "model/NotifyIds.h"

class CActionHistory;
class CElemeBaseAttrModel;
class CElementDraw;
class CPageDocument;
class CPageGuides;
class CSelectionSide;
class CTEventQueue;
struct CPageData;

class CPageSide {
public:
    // What NotifySelection tells the panes.
    static constexpr int kSelectionEmptied = 1;
    static constexpr int kSelectionChanged = 2;

    // While set, moving an element frees its style's drawing caches and
    // resizing refreshes its layout-row entry.
    std::int32_t cacheMark = 0;
    // Set by the layout code, cleared at the end of the canvas paint.
    std::int32_t fontTracking = 0;
    std::int32_t layoutRan = 0;
    // Set by font swaps: the next paint re-measures text whose font changed.
    std::int32_t fontChanged = 0;

    CPageSide() = default;
    CPageSide(const CPageSide&) = delete;
    CPageSide& operator=(const CPageSide&) = delete;
    virtual ~CPageSide() = default;

    virtual CPageDocument& GetDocument() = 0;
    virtual CTEventQueue& GetQueue() = 0;
    virtual CActionHistory& GetHistory() = 0;
    virtual CSelectionSide& GetSelection() = 0;
    virtual CPageGuides& GetGuides() = 0;
    // The page's picture store; null for a page shown without one.
    virtual CPagePictures* GetPictures() = 0;
    // A new picture store for pictures the page reads; null when the page
    // shows none (no canvas, or a build-all run going).
    virtual std::unique_ptr<CPagePictures> MakePictures() { return nullptr; }
    // Keeps a store MakePictures made as the page's own.
    virtual void SetPictures(std::unique_ptr<CPagePictures> pictures) {}
    // The element's draw object, made when it has none.
    virtual CElementDraw* GetDrawObject(CElemeBaseAttrModel& element) = 0;

    // Marks the page modified ("*" in the title when asked) and repaints the
    // rectangle (page units).
    virtual void SetModifiedRect(const CIntRect& rect, bool markTitle) = 0;
    // Marks the page modified ("*" when asked) and repaints the whole page.
    virtual void SetModified(bool markTitle) = 0;
    // The page counts as modified exactly while its title contains "*".
    virtual void SetTitle(const std::wstring& title) = 0;
    // rect: window pixels of the canvas (guide bands).
    virtual void InvalidateWindowRect(const CIntRect& rect) = 0;
    // False for a drawing back-end that always repaints the whole window.
    virtual bool SupportsPartialRedraw() const = 0;
    // Tells the panes that the selection became empty (the page itself is
    // shown) or changed (the last selected element is shown).
    virtual void NotifySelection(int what) = 0;
    // Sends a hub id whose argument is the page view (NotifyIds.h: "view").
    virtual void NotifyPage(NotifyId id) = 0;
    // Drops the element's text layout (its subtree's too with relayout) so
    // that the next paint takes its fonts anew, and repaints it, or, without
    // an element, the whole page.
    virtual void RefreshElement(bool relayout, CElemeBaseAttrModel* element, bool markTitle) {}
    // A font the page's text inherits changed (the page font, a tag's
    // shared font): the page takes its effective fonts anew and repaints,
    // laying its text out again with relayout. A page without a canvas has
    // nothing drawn to follow.
    virtual void RefreshFonts(bool relayout) {}
    // The page's own style record changed (its background): the page takes
    // its style anew, whatever is selected, and repaints whole ("*" in the
    // title). A page without a canvas only marks itself modified.
    virtual void RefreshPageStyle() { SetModified(true); }
    // Shows the element as the data row makes it (its data calls, else its
    // picture and text templates), recording its generated classes under
    // the owner key. A page without a canvas shows no data.
    virtual void ApplyDataCalls(const std::wstring& ownerKey, CElemeBaseAttrModel& element,
                                const std::map<std::wstring, std::wstring>& row)
    {
    }
    // Forgets the generated classes recorded under the owner key.
    virtual void ForgetDataClasses(const std::wstring& ownerKey) {}

    // The page's top-level elements, in paint and flow order.
    CElementList& GetElements();
    // The page record the document points at.
    CPageData& GetPageData();
    // The list an element stands in: its parent's children or the page's
    // top-level elements.
    CElementList& GetHoldingList(const CElemeBaseAttrModel* element);
    // The element's place in its list, or -1 when it is not in it.
    int GetFlowIndex(const CElemeBaseAttrModel* element);
    bool IsInTree(const CElemeBaseAttrModel* element) { return GetFlowIndex(element) >= 0; }
    // Puts an element back at the place it had in its list (appended when
    // that place is unknown or past the end) and into its layout row.
    void InsertElement(CElemeBaseAttrModel* element, int flowIndex);
    // The hide or lock toggle, shared by the command and its undo: flips the
    // flag, tells the layer pane and, for the visible flag, lets the layout
    // around the element follow at once. The area the layout moved joins
    // rect.
    void ApplyHideLock(CElemeBaseAttrModel& element, bool hide, CIntRect& rect);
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
    // The first element after the first removed one that stays in the list.
    static CElemeBaseAttrModel* FindFollower(const CElementList& list, const CElementList& removed);
};
