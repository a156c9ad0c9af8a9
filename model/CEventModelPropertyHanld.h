#pragma once
#include <climits>
#include <memory>
#include <vector>

#include "model/CEventRowGroup.h"
#include "model/CEventRowInfo.h"
#include "model/CIntRect.h"

class CElemeBaseAttrModel;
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

    void SetEvent(CTWidthChangeEvent* running) { event_ = running; }
    void SetDeltas(int deltaX, int deltaY);
    void BeginRows();
    void Step(CElemeBaseAttrModel& sibling);
    void ComputeParentDelta(int& dw, int& dh);
    CIntRect GetBounds() const { return bounds_; }
    bool RowsChanged() const { return rowsChanged_; }

protected:
    void MoveSiblingBy(CElemeBaseAttrModel& sibling, int d);
    bool InElementRow(const CElemeBaseAttrModel& sibling) const;
    bool IsElement(const CElemeBaseAttrModel& sibling) const;

    CElemeBaseAttrModel* element_;
    CTWidthChangeEvent* event_ = nullptr;
    bool passedElement_ = false;
    int dx_ = 0;
    int dy_ = 0;
    bool moving_ = true;

private:
    void NoteRow(const CElemeBaseAttrModel& sibling);
    void SinkLaterRow(CElemeBaseAttrModel& sibling);
    void BeginRow(const CElemeBaseAttrModel& sibling);
    void ExtendRow(const CElemeBaseAttrModel& sibling);
    void NoteWidestRow();
    void NoteBounds(const CElemeBaseAttrModel& sibling);
    void ShiftElement(CElemeBaseAttrModel& sibling, int x, int y);

    bool rowsChanged_ = false;
    int rowBottom_ = 0;
    int rowCount_ = 0;
    int collectedBottom_ = 0;
    CIntRect bounds_{INT_MAX, INT_MAX, 0, 0};
    std::unique_ptr<CEventRowInfo> currentRow_;
    std::unique_ptr<CEventRowInfo> widestRow_;
    CElemeBaseAttrModel* previousCollected_ = nullptr;
    std::vector<std::unique_ptr<CEventRowInfo>> finishedRows_;
    std::vector<std::unique_ptr<CEventRowGroup>> groups_;
    CEventRowGroup* currentGroup_ = nullptr;
    bool collectRows_ = false;
};
