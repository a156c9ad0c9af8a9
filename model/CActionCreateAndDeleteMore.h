#pragma once
#include <vector>

#include "model/CBaseActions.h"
#include "model/CElementList.h"

// Undoes the creation or deletion of several elements (paste, delete of a
// selection). Removed elements are owned by the action until they are put
// back; a re-insert puts back all of them or none.
class CActionCreateAndDeleteMore : public CBaseActions {
public:
    static constexpr int kInTree = 1;
    static constexpr int kDetached = 0;

    ~CActionCreateAndDeleteMore() override;
    void SetSource(int state, const CElementList& source);
    int GetState() const { return state_; }
    void Capture() override;
    void Swap() override;

private:
    void Remove();
    void Reinsert();

    int state_ = kInTree;
    CElementList elements_;
    const CElementList* source_ = nullptr;
    std::vector<int> flowIndexes_;
    std::vector<bool> roots_;
};
