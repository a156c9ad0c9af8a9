#pragma once
#include "model/CBaseActions.h"

class CPageDocument;

// Undoes the creation or the deletion of one element. A removed element is
// not deleted: the action owns it, with its subtree, until a swap puts the
// same object back.
class CActionCreateAndDelete : public CBaseActions {
public:
    static constexpr int kInTree = 1;
    static constexpr int kDetached = 0;

    ~CActionCreateAndDelete() override;
    void SetState(int state) { state_ = state; }
    int GetState() const { return state_; }
    void Capture() override;
    void Swap() override;

    // Queues with the page document the project's image and data-source
    // entries of the element and its subtree: added, or to be removed.
    static void NotePendingChanges(CPageDocument& document, const CElemeBaseAttrModel& element, bool added);

private:
    void Remove();
    void Reinsert();

    int state_ = kInTree;
    CElemeBaseAttrModel* held_ = nullptr;
    // Where the element stood among its flow siblings.
    int flowIndex_ = 0;
};
