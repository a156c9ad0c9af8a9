#pragma once
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "model/CElementList.h"
#include "model/CIntRect.h"
#include "model/CRowIdEntry.h"
#include "model/CUnitValue.h"

class CElemeBaseAttrModel;
class CPageSide;
class CRowTable;

// Where InsertAt puts an element relative to its anchor.
struct InsertCode {
    static constexpr int Before = 0;  // at the head without an anchor
    static constexpr int After = 1;   // at the tail without an anchor
    static constexpr int Tail = 2;
    static constexpr int Head = 3;
};

// Inserts elements at the flow position that matches where they are drawn,
// keeps the layout rows (elements side by side share a ROWID) and runs the
// flow of a container, which rewrites the margins of its flowed children so
// that the CSS flow reproduces the drawn positions. One object per
// operation, made on the stack.
class CElementTreeOps {
public:
    // Without a view the application's current view is taken on first use.
    // A build-all run passes its own row table, which then serves every row
    // lookup in place of the view's.
    explicit CElementTreeOps(CPageSide* view = nullptr, CRowTable* buildRows = nullptr);
    virtual ~CElementTreeOps() = default;

    CPageSide* GetView();
    void SetView(CPageSide* view);
    void InsertAt(CElementList::iterator anchor, int code);
    void InsertByFlow(CElementList* list, CElemeBaseAttrModel* element, int code);
    void StartNewRow(CElemeBaseAttrModel& element);
    CRowIdEntry* FindRow(const CElemeBaseAttrModel& element);
    void JoinRow(const CElemeBaseAttrModel* previous, const CElemeBaseAttrModel& element);
    void LayoutSiblings(CElemeBaseAttrModel& element, CElementList& topLevel, int pageWidth);
    void RelayoutElement(CElemeBaseAttrModel& element);
    void SetSingleRow() { singleRow_ = true; }
    void RegisterRowId(CElemeBaseAttrModel& element);
    // Puts the element into an existing row; "无法找到ROWID" when there is none.
    void AttachToRowId(CElemeBaseAttrModel& element, const std::wstring& rowId);

    // Wrapping siblings in a new parent and dissolving a parent into its
    // list; nothing happens without a view. The selection is taken by value,
    // as these operations reselect.

    // With computeBounds the parent is sized to the union of the elements
    // (margins included) and marked as made by a wrap; otherwise it is a
    // parent put back and keeps its own rectangle and mark.
    void WrapInNewParent(CElementList selection, CIntRect& rect, CElemeBaseAttrModel* newParent, bool computeBounds);
    // The element's children move up into its list, in order; the element
    // leaves the tree and is deleted when asked.
    void RemoveParent(CElemeBaseAttrModel* element, CIntRect& rect, bool deleteIt);
    // The same for the undo history: records first when asked and takes the
    // elements out of their rows. The element is not deleted; the recorded
    // action holds it.
    void RemoveParentRecorded(CElemeBaseAttrModel* element, bool record);
    // Wraps the elements in the new parent, recording first when asked; the
    // parent is sized to the union of the elements and marked as made by a
    // wrap. A parent put back (putBack) keeps its own rectangle and mark.
    void WrapRecorded(CElementList selection, CElemeBaseAttrModel* newParent, bool record, bool putBack = false);

protected:
    CRowTable* Rows();
    int PageWidth();

private:
    struct PendingFloatRow {
        std::vector<CElemeBaseAttrModel*> members;
        std::wstring rowId;
        bool newLine = false;
        float wrapLimit = 0.0f;
        bool wrapped = false;
    };

    // How an element overlapping a row was placed.
    enum class RowPlacement { JoinedBefore, JoinedAfter, NewRow };

    // The lowest reach of the rows a scan went past.
    struct ScanExtremes {
        float maxTop = -std::numeric_limits<float>::infinity();
        float maxBottom = -std::numeric_limits<float>::infinity();
        void Add(const CIntRect& rect);
    };

    void FixChildKind(CElemeBaseAttrModel& element);
    bool ScanRows(int code);
    CElementList::iterator ScanStart(float offsetY, float offsetBottom, ScanExtremes& passed);
    void RememberScan(const CElemeBaseAttrModel* lastHead, const ScanExtremes& passed);
    RowPlacement PlaceInOverlappedRow(CElementList::iterator first, const CRowIdEntry& row);
    void InsertNewRow(CElementList::iterator anchor, int code);
    void InsertJoining(CElementList::iterator anchor, int code, const std::wstring& rowId);
    void TakeFloatRightFromPredecessor();

    CElementList& HoldingList(CElemeBaseAttrModel* parent);
    void MoveChildrenUp(CElemeBaseAttrModel& element, CElementList& target, bool select);
    void SelectOnly(CElemeBaseAttrModel& element);
    void Repaint(CIntRect& rect);

    void RunFlow();
    void PlaceFlowed(CElemeBaseAttrModel& x, CElemeBaseAttrModel* previous);
    bool CloseLine(CElemeBaseAttrModel& x, CRowIdEntry& row, const CElemeBaseAttrModel& previous);
    void PlaceMargins(CElemeBaseAttrModel& x, CRowIdEntry& row, const CElemeBaseAttrModel* previous);
    void PlaceRightOverflow(CElemeBaseAttrModel& x);
    void JoinFloatRightRow(CElemeBaseAttrModel& x, CElemeBaseAttrModel* previous);
    void CompleteFloatRightRow();
    void PlaceFloatRight(CElemeBaseAttrModel& y, const CElemeBaseAttrModel* right, int& leftLimit);
    void ApplyFloatSavedState(CElemeBaseAttrModel& x);
    void ApplyTopMarginRule(CElemeBaseAttrModel& x, bool first);
    void StoreMargin(CUnitValue& margin, int pixels);
    // The line reaches at least the element's bottom margin edge.
    void ExtendLine(const CElemeBaseAttrModel& element);

    CPageSide* view_;
    bool viewFetched_ = false;
    CRowTable* buildRows_;
    CElementList* target_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    CElementList::iterator inserted_;  // where InsertAt put element_
    CElementList* container_ = nullptr;
    CElemeBaseAttrModel* anchor_ = nullptr;
    int contentLeft_ = 0;
    int contentTop_ = 0;
    int contentRight_ = 0;
    int contentWidth_ = 0;
    bool singleRow_ = false;

    float lineBottom_ = 0.0f;
    float lineTop_ = 0.0f;
    // The right margin edge of the left floats placed so far in the line.
    float leftFloatsEdge_ = 0.0f;
    PendingFloatRow pending_;
};
