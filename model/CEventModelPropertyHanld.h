#pragma once
#include <climits>
#include <deque>
#include <memory>
#include <vector>

#include "model/CEventRowGroup.h"
#include "model/CEventRowInfo.h"
#include "model/CIntRect.h"

class CElemeBaseAttrModel;
class CElementList;
class CTWidthChangeEvent;

// The neighbour bookkeeping of one running size or position change: the
// siblings after the element in its row shift sideways, later rows move down
// by the change of the row's height, and a shrink-to-fit parent takes the
// width of its widest row. Made, used and deleted inside one event run.
class CEventModelPropertyHanld {
public:
    explicit CEventModelPropertyHanld(CElemeBaseAttrModel* changed);
    CEventModelPropertyHanld(const CEventModelPropertyHanld&) = delete;
    CEventModelPropertyHanld& operator=(const CEventModelPropertyHanld&) = delete;
    virtual ~CEventModelPropertyHanld();

    // A float-right handler for a float-right element.
    static std::unique_ptr<CEventModelPropertyHanld> Create(CElemeBaseAttrModel* changed);

    virtual void MoveSibling(CElemeBaseAttrModel& sibling);
    virtual void NoteAnchor(CElemeBaseAttrModel& sibling);
    virtual void ShiftRows(int dw);
    virtual void CollectRows(CElemeBaseAttrModel& sibling);
    virtual bool IsAffected(CElemeBaseAttrModel& sibling);
    // Where the sibling's box ends on the right with its margin; 0 while the
    // change leaves widths alone or inside a positioned parent.
    virtual int GetRightExtent(CElemeBaseAttrModel& sibling);

    void SetEvent(CTWidthChangeEvent* running) { event_ = running; }
    void SetDeltas(int deltaX, int deltaY);
    // Starts the walk over the element's list.
    void BeginRows(const CElementList& siblings);
    void Step(CElemeBaseAttrModel& sibling);
    void ComputeParentDelta(int& dw, int& dh);
    CIntRect GetBounds() const { return bounds_; }
    bool RowsChanged() const { return rowsChanged_; }

protected:
    // The right extent of a stretch-sized sibling: its box as wide as its
    // container lets it be.
    int ComputeStretchRight(CElemeBaseAttrModel& sibling);
    void MoveSiblingBy(CElemeBaseAttrModel& sibling, int d);
    bool InElementRow(const CElemeBaseAttrModel& sibling) const;
    bool IsElement(const CElemeBaseAttrModel& sibling) const;
    // How far size changes in the same batch whose own events have not run
    // yet moved the sibling's bottom.
    int PendingBottomShift(const CElemeBaseAttrModel& sibling) const;
    // The running change is a float-right box's text measure, which keeps
    // its bottom.
    bool KeepsBottom(const CElemeBaseAttrModel& measured) const;

    CElemeBaseAttrModel* element_;
    CTWidthChangeEvent* event_ = nullptr;
    bool passedElement_ = false;
    int dx_ = 0;
    int dy_ = 0;
    bool moving_ = true;

private:
    // What the walk asks of the sibling it is at, worked out once per
    // sibling (no id changes while an event runs): a walk asks it several
    // times of every sibling of the list.
    struct SiblingFacts {
        const CElemeBaseAttrModel* sibling = nullptr;
        bool isElement = false;
        bool inElementRow = false;
    };

    const SiblingFacts& FactsOf(const CElemeBaseAttrModel& sibling) const;
    void LearnFacts(const CElemeBaseAttrModel& sibling) const;
    void FindElementRow(const CElementList& siblings);
    void NoteRow(const CElemeBaseAttrModel& sibling);
    void SinkLaterRow(CElemeBaseAttrModel& sibling);
    void BeginRow(const CElemeBaseAttrModel& sibling);
    void CloseRow();
    void ExtendRow(const CElemeBaseAttrModel& sibling);
    void NoteWidestRow();
    void NoteBounds(const CElemeBaseAttrModel& sibling, bool grouped);
    void ShiftElement(CElemeBaseAttrModel& sibling, int x, int y);

    bool rowsChanged_ = false;
    int rowBottom_ = 0;
    int rowCount_ = 0;
    int collectedBottom_ = 0;
    bool collectedAny_ = false;
    CIntRect bounds_{INT_MAX, INT_MAX, 0, 0};
    // The bounds of the collected siblings outside float groups: the rows'
    // shift moves only the groups, whose boxes are read again after it.
    CIntRect ungroupedBounds_{INT_MAX, INT_MAX, 0, 0};
    mutable SiblingFacts facts_;
    // The element's row: the run of siblings around it that share its id.
    // The flow and the writer begin a new line where another row comes
    // between, so a later run with the same id is no part of it.
    std::vector<const CElemeBaseAttrModel*> elementRow_;
    // The open row is reused from row to row, so that a walk over many rows
    // does not allocate for each; a closed row is kept only when a float
    // group refers to it.
    CEventRowInfo currentRow_;
    bool rowOpen_ = false;
    std::size_t rowFirstGroup_ = 0;
    CEventRowInfo widestRow_;
    bool hasWidestRow_ = false;
    CElemeBaseAttrModel* previousCollected_ = nullptr;
    std::deque<CEventRowInfo> finishedRows_;
    std::vector<std::unique_ptr<CEventRowGroup>> groups_;
    CEventRowGroup* currentGroup_ = nullptr;
    bool collectRows_ = false;
};
