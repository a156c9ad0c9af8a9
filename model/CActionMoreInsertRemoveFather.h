#pragma once
#include "model/CBaseActions.h"
#include "model/CElementList.h"
#include "model/CWrapRowState.h"

// Undoes a recorded wrap of elements in a new parent, or a recorded removal
// of a parent. While unwrapped the parent is out of the tree and owned by
// the action; a swap puts the same object back around the same elements.
class CActionMoreInsertRemoveFather : public CBaseActions {
public:
    static constexpr int kWrapped = 1;
    static constexpr int kUnwrapped = 0;

    ~CActionMoreInsertRemoveFather() override;
    void SetWrap(CElemeBaseAttrModel* parent, const CElementList& elements, int state);
    int GetState() const { return state_; }
    CElemeBaseAttrModel* GetParent() const { return parent_; }
    void Capture() override;
    void Swap() override;

private:
    CElementList elements_;
    int state_ = kWrapped;
    CElemeBaseAttrModel* parent_ = nullptr;
    // The rows before the last change, given back by the next swap.
    CWrapRowState rows_;
};
