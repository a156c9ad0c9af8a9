#pragma once
// Lays the sample rows of the page's data bindings into the design view: a
// bound element's text template takes the values, and an element bound as a
// list repeats its first child once per row, stacked downwards or flowing
// left to right with wrapping. The restore takes the copies away and puts
// the templates back. The fill edits the element tree directly (its caller
// clears the undo history around it) and leaves the re-layout to the page's
// layout queue. One object per command, made on the stack.
#include <map>
#include <memory>
#include <string>

#include "model/CElemeLayoutCalc.h"
#include "model/CElementList.h"

class CElemeBaseAttrModel;
class CPageView;

class CDataPreviewFill {
public:
    using ValueMap = std::map<std::wstring, std::wstring>;

    explicit CDataPreviewFill(CPageView* view);

    // ApplyRow on each element; the page repaints and is marked modified.
    void FillPage(CElementList& elements, const ValueMap& map);
    // ApplyRow on the element; the selection's bounds repaint.
    void FillRecord(CElemeBaseAttrModel& element, const ValueMap& map);
    // The list keeps its first child as the row template and gains a copy
    // per further row; any other child is deleted.
    void FillList(CElemeBaseAttrModel& list, const ValueMap& map, bool repaint);
    // "@name" in the element's text template takes the value of the map it
    // was given (names in ascending order, so "@id" is replaced inside
    // "@idx"); its children take its own first row when it has one.
    void ApplyRow(CElemeBaseAttrModel& element, const ValueMap& map);
    // Restores the list, runs the layout and repaints what moved.
    void RestoreElement(CElemeBaseAttrModel& element);
    void RestoreList(CElemeBaseAttrModel& list);
    void RestoreTree(CElementList& elements);
    void RestorePage();
    // A copy of the element with its subtree: new ids, both marks set, the
    // children linked to their copied parents.
    std::unique_ptr<CElemeBaseAttrModel> CloneElement(const CElemeBaseAttrModel& element);

private:
    struct Measures {
        int verticalStep = 0;
        int columnStep = 0;
        int availableWidth = 0;
    };
    static Measures Measure(const CElemeBaseAttrModel& list, const CElemeBaseAttrModel& first, bool flow);
    static ValueMap RowMap(const ValueMap& row, const ValueMap& given);
    void DropAllButFirst(CElemeBaseAttrModel& list);
    CElemeBaseAttrModel& AppendCopy(CElemeBaseAttrModel& list, const CElemeBaseAttrModel& first);
    void ResetText(CElemeBaseAttrModel& element);
    void DeleteCopy(CElemeBaseAttrModel* copy);
    void SettleQueue();

    CPageView* view_;
    CElemeLayoutCalc layout_;
};
