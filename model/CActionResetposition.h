#pragma once
#include "model/CBaseActions.h"

// Undoes moving an element out of its parent to the page level (and redoes
// it): the element goes back and forth between the recorded parent and the
// container it is in.
class CActionResetposition : public CBaseActions {
public:
    // The element's parent before the move (null at the page level).
    void Capture() override;
    void Swap() override;

private:
    CElemeBaseAttrModel* parent_ = nullptr;
};
