#pragma once
#include "model/CBaseActions.h"
#include "model/CBoxSides.h"

// Undoes a margin change of a flow element. Recorded before the change and
// stored by the caller once the change is made.
class CActionMargin : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;
    bool IsRecordable() const override { return false; }

private:
    CBoxSides saved_;
};
