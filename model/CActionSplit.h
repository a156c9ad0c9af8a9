#pragma once
#include <vector>

#include "model/CBaseActions.h"
#include "model/CElementList.h"

// Undoes splitting an element into children by exchanging whole child
// lists. The lists may share elements; only those the action alone holds
// are freed with it.
class CActionSplit : public CBaseActions {
public:
    ~CActionSplit() override;
    void Capture() override;
    void Swap() override;

private:
    CElementList children_;
    // Held elements that are not also in the element's live list.
    std::vector<CElemeBaseAttrModel*> onlyHeld_;
};
