#pragma once
#include <string>
#include <utility>
#include <vector>

#include "model/CElementList.h"
#include "model/CRowTable.h"

class CElemeBaseAttrModel;
class CPageSide;

// What a swap of the wrap actions puts back besides the tree: the page's
// layout rows and the row ids of the elements around the parent. Placing
// moved elements by flow gives them new rows, while an undo must bring back
// the rows they had; the lists are then laid out again on those rows.
class CWrapRowState {
public:
    CWrapRowState() = default;
    // The rows now, for the elements, the list they stand in, and the parent
    // (or null) with its list.
    static CWrapRowState Take(CPageSide& view, const CElementList& elements, CElemeBaseAttrModel* parent);
    // Puts the rows back and lays out the list the elements stand in and,
    // when they stand in the parent, the parent's list.
    void Restore(CPageSide& view, const CElementList& elements, CElemeBaseAttrModel* parent) const;

private:
    void AddIds(const CElementList& list);

    CRowTable rows_;
    std::vector<std::pair<CElemeBaseAttrModel*, std::wstring>> rowIds_;
};
