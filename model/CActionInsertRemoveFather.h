#pragma once
#include "model/CBaseActions.h"
#include "model/CElementList.h"
#include "model/CWrapRowState.h"

// Undoes wrapping elements in a parent or removing their parent. While the
// parent is out of the tree the action owns it; putting it back hands it to
// the tree again.
class CActionInsertRemoveFather : public CBaseActions {
public:
    static constexpr int kInsideParent = 1;
    static constexpr int kParentRemoved = 0;

    ~CActionInsertRemoveFather() override;
    // With kParentRemoved the caller is about to take the elements' parent
    // out of the tree without deleting it: the action holds it from then on.
    void SetElements(const CElementList& elements, int mode);
    int GetMode() const { return mode_; }
    // The parent while the action holds it, else null.
    CElemeBaseAttrModel* GetHeldParent() const { return parent_; }
    void Capture() override;
    void Swap() override;

private:
    CElemeBaseAttrModel* CurrentParent() const;

    CElementList elements_;
    int mode_ = kInsideParent;
    CElemeBaseAttrModel* parent_ = nullptr;
    // The rows before the last change, given back by the next swap.
    CWrapRowState rows_;
};
