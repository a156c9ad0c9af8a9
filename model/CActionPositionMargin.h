#pragma once
#include "model/CBaseActions.h"
#include "model/CBoxSides.h"

// Undoes a margin change of a positioned element, which the resizer turned
// into a resize and a move of its box. Recorded before the change and stored
// by the caller once the change is made.
class CActionPositionMargin : public CBaseActions {
public:
    void SetDeltas(int resizeX, int resizeY, int moveX, int moveY);
    void Capture() override;
    void Swap() override;
    bool IsRecordable() const override { return false; }

private:
    int resizeX_ = 0;
    int resizeY_ = 0;
    int moveX_ = 0;
    int moveY_ = 0;
    CBoxSides margins_;
};
